// Splitting a line at separators outside quotes.
#include "foundation/estring.h"

#include "foundation/string_collection.h"

int Estring::Split(char separator, char quote,
                   const std::function<void(const Estring&)>& add) const {
    Estring piece;
    int pieces = 0;
    bool quoted = false;
    for (int i = 0; i < m_length; ++i) {
        const char c = m_text[i];
        if (c == quote && quote != 0) {
            // Inside quotes a doubled quote stands for one literal quote.
            if (quoted && i + 1 < m_length && m_text[i + 1] == quote) {
                piece.Append(quote);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            add(piece);
            ++pieces;
            piece.Clear();
        } else {
            piece.Append(c);
        }
    }
    add(piece);
    return pieces + 1;
}

int Estring::Split(char separator, char quote, StringCollection& out) const {
    // Appended, not inserted: the pieces keep their order and repeats, even
    // in a collection that sorts what it is given.
    return Split(separator, quote,
                 [&out](const Estring& piece) { out.Append(new Estring(piece)); });
}
