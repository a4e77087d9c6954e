// The `ox` program: the GTK front-end handed to the toolkit-free start-up.
#include "console/gtk/gtk_frontend.h"
#include "shell/startup.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Character classes and case mapping of the string layer follow the
    // user's locale.
    std::setlocale(LC_ALL, "");
    std::vector<std::string> args(argv + 1, argv + argc);
    return ox::RunProgram(args, argv[0], [] {
        ox::TFrontendHandle handle;
        std::unique_ptr<CGtkFrontend> gtk = CGtkFrontend::Start(handle.error);
        if (!gtk) return handle;
        CGtkFrontend* raw = gtk.get();
        handle.attach = [raw](CConsole* console) { raw->Attach(console); };
        handle.stop = [raw] { raw->Stop(); };
        handle.frontend = std::move(gtk);
        return handle;
    });
}
