# OX/L help text.
#
# Format: UTF-8 text. A line "@topic N Title" starts topic N; the lines that
# follow, up to the next "@topic" line, are its text, shown as written (keep
# lines within 74 columns). Lines starting with "#" before the first topic
# are comments. Topic numbers are fixed by the program: 1 contents, 6 the
# confirmations dialog, 100-104 the pull-down menus (Left, Files, Commands,
# Options, Right). Describe only what the program does now.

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
  9  Dialogs and input fields
  20 File attributes
  21 The case of names
  22 File date and time
  23 File information
  24 Symbolic links
  25 Directory compare
  100-104  The pull-down menus (Left, Files, Commands, Options, Right)

In this window: Up, Down, PgUp, PgDn, Home and End scroll the text;
Tab and Shift+Tab pick a topic from a list like the one above, Enter
opens it and Backspace goes back. F7 searches for a text (case is
ignored) in this topic and then in the ones after it, Shift+F7 finds the
next place, Esc closes the window.

@topic 2 The panels
Two panels show a directory each; one of them is active and holds the
cursor, and Tab makes the other one active. Enter on a directory opens it;
Enter on ".." (or Backspace) goes up to the parent directory.

Each panel has a display style (Brief, Full, Wide, Brief-Wide, Unix
detail), a sort order (name, extension, time, size, unsorted, reversed)
and an optional filter. The Left and Right menus set them for each
panel; a panel can also show the directory tree or the information view.

Insert tags the entry under the cursor. Grey + and Grey - tag and untag
entries that match a mask, Grey * inverts the tags and Alt+Grey + restores
the last selection. Alt with letters searches the panel for a name that
begins with them; Alt+Up and Alt+Down go to the previous and next match.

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
These keys are for working on the tagged entries, or on the entry under
the cursor when nothing is tagged:
  F5 copy, F6 rename or move, F7 make a directory, F8 delete,
  Shift+F8 delete one file by name, Ctrl+A attributes and permissions,
  Ctrl+C the case of names, Ctrl+Shift+F5 a symbolic link,
  Ctrl+Shift+F9 synchronise two directories.
Ctrl+K compares the directories of the two panels and Ctrl+Q works out
the sizes of directories. Ctrl+I shows everything about an entry.

@topic 5 The command line
The line above the key bar is the command line, for commands to be run in
the active panel's directory. Alt+F8 lists the commands used before, and
Ctrl+O shows the screen of command output. F2 is for the user menu of
commands.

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
F3 views the file under the cursor, as text or as hex; Alt+F3 uses the
alternate viewer named in the configuration and Shift+F3 asks for the
name of the file to view. "ox -v file" opens the viewer alone.

The viewer reads the file by positions, never whole, so a file of any
size opens at once. A line ends at LF, CR or CR LF; a line longer than
1 MiB is shown in pieces of 1 MiB. Bytes that are no text in the file's
encoding show as a small house.

  Up, Down, PgUp, PgDn, Space   move by lines and pages
  Left, Right                   scroll sideways (without wrap)
  Home, F8 / End, F9            start / end of the file
  F2                            wrap long lines on and off
  F4                            text or hexadecimal dump
  F7, / , ?                     search (? searches backwards)
  Shift+F7 / Alt+F7             search again / the other way
  Alt+L / Alt+O                 go to a line / to a hex offset
  Alt+C                         code page translation list
  Alt+E                         the file's encoding
  Alt+F                         follow a growing file (Esc stops)
  Alt+H                         read syntax.ini again
  Ctrl+L                        read the file's size again, redraw
  Alt+Up / Alt+Down             previous / next file of the panel
  Esc, F3, F10                  back to the panels

The search compares in the file's encoding, with or without case, whole
words only, or as hex bytes ("0d 0a"). Alt+C takes a list of code page
numbers ("866,1251"): confirming the same list again goes on to its next
entry, and after the last one translation is off. Colours come from
syntax.ini: the one beside ox.ini when there is one, else the shared one.

@topic 8 The editor
F4 is for editing the file under the cursor; Alt+F4 uses the alternate
editor named in the configuration and Shift+F4 asks for the name of the
file to edit.

@topic 9 Dialogs and input fields
Tab and Shift+Tab move between the groups of a dialog (a block of check
boxes, a set of radio buttons, a row of buttons, a field); the arrow keys
move inside a group. Alt with the highlighted letter of a label works from
anywhere in the dialog. Space switches a check box. Enter presses the
button that has the focus (OK elsewhere), Esc cancels. A right-button
click acts like Enter; a click outside the dialog cancels it.

Input fields: Home, End, Left, Right; Ctrl+Left and Ctrl+Right move by
words. Shift with these keys selects text. Backspace and Del delete,
Ctrl+Backspace deletes the word on the left. Ctrl+C or Ctrl+Ins copies the
selection, Ctrl+X or Shift+Del cuts it, Ctrl+V or Shift+Ins pastes, Ctrl+W
copies the word at the cursor, and Ctrl+Q inserts the next key as it is.
Alt+Down opens the list of earlier entries when the field keeps one.

Lists: Up, Down, PgUp, PgDn, Home and End move; typing letters jumps to
the next item that begins with them (a pause of a second starts afresh);
Enter or a double click chooses.

@topic 20 File attributes
Ctrl+A changes the permissions, the owner and the group of the tagged
entries, or of the entry under the cursor.
The rows User, Group and Other hold the read, write and execute bits and,
in column S, set-user-id (User), set-group-id (Group) and sticky (Other).
  Up, Down        move between the rows; Left, Right between the columns
  Space           change the mark under the cursor
  0 to 7          the row from an octal digit (4 read, 2 write, 1 run)
  r w x s         change that mark of the current row
  R W X S         give the whole column the next state of the current row
For several entries a mark has three states: blank clears the bit, X sets
it and ? leaves each file as it is. Owner and Group take a name or a
number; left as shown they are not changed. Enter applies, Esc cancels.

@topic 21 The case of names
Ctrl+C changes the case of the names of the tagged entries, or of the
entry under the cursor. Name is the part before the last dot, Extension
the rest: Lower, Upper, Mixed (each word capitalised, as in O'Brien's
File) or None. "Recurse into directories" goes through everything below a
directory; "Change directories" and "Change files" say what is renamed.
A name already taken by another file is never replaced. Esc between
entries stops.

@topic 22 File date and time
"File Date/Time" in the Files menu sets the modification time of the
tagged entries, or of the entry under the cursor, to the date and time
typed; the access time becomes the current time. A date that does not
exist is refused with "Invalid date".

@topic 23 File information
Ctrl+I shows the size, the times, the permissions, the links, the inode,
the type, the target of a symbolic link (also one that leads nowhere), the
owner and the group of the entry under the cursor, or of each tagged entry
in turn (Esc stops).

@topic 24 Symbolic links
Ctrl+Shift+F5 makes a symbolic link to the entry under the cursor, or one
to each tagged entry. The field starts with the other panel's directory:
for one entry it names the new link (or a directory to make it in); tagged
entries need a directory. "Relative Link" writes the target relative to
the link's directory. F10-Tree and Dir Hist fill the field from the
directory tree and the directory history.

@topic 25 Directory compare
Ctrl+K compares the files of the two panels by name (case counts) and tags
those that differ, in both panels, so that F5 can copy them:
  Date/Time   Tag Newer, Tag Older or Tag Different modification times
  Size        Tag Larger, Tag Smaller or Tag Different sizes
  Tag Unmatched       files present on one side only
  Compare Contents    reads both files when their sizes are equal
  Mask                only files that match this expression are tagged
Directories are never tagged. Esc stops a comparison of contents; nothing
is tagged then.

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
  Open GUI File Window the directory in the desktop's file manager
                       (Ctrl+W)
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
