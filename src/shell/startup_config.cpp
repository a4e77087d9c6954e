/*
 * Picks the configuration file, loads it and turns each problem it reports into one text line in
 * the context. It then pushes the configured font and screen size to the console. It fills
 * context.configFile and context.messages, which later steps of start-up read.
 */
#include "shell/startup_config.h"

#include "console/console.h"
#include "foundation/options.h"
#include "shell/config.h"

namespace ox {

std::string DefaultConfigFile() {
    const Estring path = DefaultConfigurationPath();
    return std::string(path.Text(), static_cast<size_t>(path.Length()));
}

void LoadStartupConfiguration(TStartupContext& context) {
    // An empty name from the command line means the default file.
    context.configFile =
        context.options.configFile.empty() ? DefaultConfigFile() : context.options.configFile;
    for (const TConfigMessage& m : LoadConfiguration(Estring(context.configFile.c_str()))) {
        const Estring text = m.text.ToUtf8();
        const Estring detail = m.detail.ToUtf8();
        std::string line(text.Text(), static_cast<size_t>(text.Length()));
        // Each message becomes "text: detail", or the text alone when the detail is empty.
        if (detail.Length() > 0) line += ": " + std::string(detail.Text(), detail.Length());
        context.messages.push_back(std::move(line));
    }
    // The font and the screen size reach the console only here.
    const TOptions& o = Options();
    CConsole& console = context.console;
    // A configured size of zero or less keeps the console's current value.
    const int columns = o.Columns > 0 ? o.Columns : console.Columns();
    const int lines = o.Lines > 0 ? o.Lines : console.Lines();
    const std::string family(o.FontFamily.Text(), static_cast<size_t>(o.FontFamily.Length()));
    // SetSize is called only when the size or the font differs, and its result is not checked.
    if (columns != console.Columns() || lines != console.Lines() ||
        family != console.FontFamily() || o.FontSize != console.FontSize()) {
        [[maybe_unused]] const bool resized = console.SetSize(columns, lines, family, o.FontSize);
    }
}

} // namespace ox
