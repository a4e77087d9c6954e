// Test helper: shows the real GTK console window with the UTF-8 lines given as
// arguments (line i at row i, white on blue; the whole screen selectable with
// the mouse), prints "window <id> cell <width> <height>" once they are drawn,
// then obeys lines on standard input: "paste" prints "clipboard " and the
// CLIPBOARD text with "\n" for line feeds. It quits when its input closes.
#include "console/console.h"
#include "console/gtk/gtk_frontend.h"

#include <cstdio>
#include <string>

namespace {

std::u32string FromUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t ch = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += ch;
        i += static_cast<size_t>(n);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    std::unique_ptr<CGtkFrontend> gtk = CGtkFrontend::Start(error);
    if (!gtk) {
        std::fprintf(stderr, "paint_cells: %s\n", error.c_str());
        return 1;
    }
    CGtkFrontend* frontend = gtk.get();
    int status = 0;
    {
        CConsole console(std::move(gtk));
        frontend->Attach(&console);
        console.SetCursorSize(0);
        console.FillRect(0, 0, console.Columns(), console.Lines(), 0x1F);
        for (int i = 1; i < argc; ++i)
            console.WriteString(0, i - 1, FromUtf8(argv[i]), 0x1F);
        frontend->Flush();
        const TFontMetrics m = console.CellMetrics();
        std::printf("window %lu cell %d %d\n", frontend->WindowId(), m.cellWidth, m.cellHeight);
        std::fflush(stdout);
        console.SetSelectableArea(0, 0, console.Columns(), console.Lines());
        char command[64];
        while (std::fgets(command, sizeof command, stdin)) {
            if (std::string(command) != "paste\n") continue;
            std::string text;
            for (char32_t ch : console.PasteFromClipboard()) {
                if (ch == U'\n')
                    text += "\\n";
                else
                    text += static_cast<char>(ch < 0x80 ? ch : '?');
            }
            std::printf("clipboard %s\n", text.c_str());
            std::fflush(stdout);
        }
        frontend->Stop();
    }
    return status;
}
