# OX/L help text.
#
# Format: UTF-8 text. A line "@topic N Title" starts topic N; the lines that
# follow, up to the next "@topic" line, are its text, shown as written (keep
# lines within 74 columns). Lines starting with "#" before the first topic
# are comments. Topic numbers are fixed by the program: 1 contents, 6 the
# confirmations dialog, 100-104 the pull-down menus (Left, Files, Commands,
# Options, Right).

@topic 1 OX/L help - contents
OX/L is a two-panel file manager drawn as a text screen in its own window.

Topics:
  2  The panels
  3  Keys of the panel screen
  4  File operations
  5  The command line
  6  Confirmations
  7  The viewer
  8  The editor
  100-104  The pull-down menus (Left, Files, Commands, Options, Right)

In this window: Up, Down, PgUp, PgDn, Home and End scroll the text;
F7 searches for a text (case is ignored), Shift+F7 finds the next place,
Esc closes the window.

@topic 2 The panels
Two panels show a directory each; one of them is active and holds the
cursor. Enter on a directory opens it, on ".." goes up, on an archive lists
its members, and on another file runs the command associated with it.

Each panel has a display style (Brief, Full, Wide, Brief-Wide, Unix
detail), a sort order (name, extension, time, size, unsorted, reversed) and
an optional filter. The Left and Right menus set them for each panel.

Insert tags the entry under the cursor. Grey + and Grey - tag and untag
entries that match a mask, Grey * inverts the tags and Alt+Grey + restores
the last selection. Typing letters while the command line is empty searches
the panel for a name beginning with them.

Ctrl+H shows or hides hidden files, Ctrl+R re-reads the active panel,
Ctrl+U swaps the panels and Ctrl+L shows the information view.

@topic 3 Keys of the panel screen
F1 help               F2 user menu           F3 view         F4 edit
F5 copy               F6 rename or move      F7 make dir     F8 delete
F9 pull-down menu     F10 quit               Shift+F9 save setup
Alt+F1/F2 choose a mount point for the left/right panel
Alt+F5 stored paths   Alt+F7 find files      Alt+F8 command history
Alt+F9 25/50 lines    Alt+F10 directory tree Alt+\ directory history
Ctrl+F1/F2 left/right panel on or off
Ctrl+F3..F8 sort by name, extension, time, size, unsorted, reverse
Ctrl+A attributes     Ctrl+C name case       Ctrl+I file information
Ctrl+K compare dirs   Ctrl+O command output  Ctrl+Q directory sizes
Ctrl+W open the directory in the desktop's file manager
Ctrl+keypad digit goes to a stored path; Ctrl+Shift+keypad digit stores
the current directory in that slot.
Holding Shift, Ctrl or Alt shows that key set on the bottom line.

@topic 4 File operations
F5 copies and F6 moves or renames the tagged entries, or the entry under
the cursor when nothing is tagged, to the directory of the other panel or
to a path you type. Directories are copied with everything in them. When a
target exists you are asked whether to overwrite it, skip it, or do the
same for all such files; errors offer Retry, Skip and Cancel.

F7 makes a directory. F8 deletes; a directory that is not empty asks once
more before its whole tree goes. Shift+F8 deletes a file by name.

Ctrl+A changes attributes and permissions, Ctrl+C the case of names, and
"File Date/Time" in the Files menu the modification time. Ctrl+Shift+F5
makes a symbolic link, Ctrl+Shift+F9 synchronises two directories, and
Ctrl+K compares the directories of the two panels.

Long operations show their progress after a second; Esc stops them
between files.

@topic 5 The command line
Text typed while the panels are shown goes to the command line below them.
Enter runs the command in the active panel's directory through your shell;
its output appears on the screen, which Ctrl+O shows at any time.

Commands "cd" and a few others are carried out by OX/L itself. Alt+F8 lists
earlier commands. The user menu (F2) and the file associations run command
templates in which "!" sequences stand for the current file name, the
tagged names and the directories of the panels.

@topic 6 Confirmations
This dialog (Options menu, "Confirmations") chooses which questions are
asked. A ticked box means the question is asked:

  Delete File/Empty Directory   before deleting a file or empty directory
  Delete Tagged Files           a second question when tagged entries go
  Delete Non-empty Directory    before deleting a directory with contents
  Quit OX/L                     "Are you sure you want to exit OX/L ?"
  "YES" prompt for Non-Empty Directory
                                type YES (instead of pressing a button)
                                before a non-empty directory is deleted

OK keeps the choice (it is saved with the setup), Cancel leaves everything
as it was, Help shows this page.

@topic 7 The viewer
F3 shows the file under the cursor in the internal viewer (Alt+F3 uses the
alternate viewer named in the configuration). The viewer shows files of any
size as text or as hex, with syntax colouring and a choice of character
sets. The status line shows the name, the size and the position. Esc
leaves the viewer.

@topic 8 The editor
F4 edits the file under the cursor in the internal editor (Alt+F4 uses the
alternate editor). The editor has undo, search and replace, text encodings
and syntax colouring; it asks before leaving with unsaved changes. Shift+F4
asks for the name of a file to edit.

@topic 100 The Left menu
Settings of the left panel:
  Brief, Full, Wide, Brief-Wide, Unix detail   the display style
  Full Width        the panel over the whole screen
  Info              the information view
  Tree              the directory tree
  On/Off            show or hide the panel
  Name, Extension, Time, Size, Unsorted, Reverse   the sort order
  Re-Read           read the directory again
  Filter            show only entries that match a filter
  Drive             choose a mount point
In the menu bar, Left and Right move between menus, Enter chooses, Esc
closes. The Right menu has the same items for the right panel.

@topic 101 The Files menu
  Manual            the manual in a web browser
  User Menu         the user menu (F2)
  View, Edit        the file under the cursor (F3, F4)
  Copy, Rename or Move, Make Directory, Delete   (F5 to F8)
  File Attributes   attributes and permissions (Ctrl+A)
  File Case         the case of names (Ctrl+C)
  File Date/Time    the modification time
  File Information  details of the entry (Ctrl+I)
  Select Group, Unselect Group, Invert Sel'n, Restore Sel'n
                    tagging by mask (Grey +, Grey -, Grey *, Alt+Grey +)
  Quit              leave OX/L (F10)

@topic 102 The Commands menu
  Tree                 the directory tree (Alt+F10)
  File Find            find files by name, attributes and content (Alt+F7)
  History              earlier commands (Alt+F8)
  EGA Lines            switch between 25 and 50 lines (Alt+F9)
  Directory History    directories visited (Alt+\)
  Stored Paths         the ten stored directories (Alt+F5)
  Swap Panels          exchange the panels (Ctrl+U)
  Panels On/Off        show the command output (Ctrl+O)
  Compare Directories  mark differences between the panels (Ctrl+K)
  Synchronize          make two directory trees alike (Ctrl+Shift+F9)
  Calculate Dir Size   sizes of the tagged directories (Ctrl+Q)
  Open GUI File Window the directory in the desktop's file manager (Ctrl+W)
  Edit Associations    the commands run for file types
  Edit User Menu       the user menu file

@topic 103 The Options menu
  Configuration     programs, directories, switches, screen size
  Colours           the colours of the screen
  Confirmations     which questions are asked (see topic 6)
  Hidden Files      show hidden files (Ctrl+H)
  Path Prompt       show the directory before the command line
  Full Screen       full-screen window
  Clock             the clock at the top right
  Tag Directories   let group selection tag directories too
  Thousand Separator   sizes with thousands separators
  Retain Dir Count  keep directory sizes after re-reading
  Save Setup        write the configuration now (Shift+F9)

@topic 104 The Right menu
The same items as the Left menu (topic 100), for the right panel.
