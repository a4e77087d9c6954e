#include "dialogs/dialog_colours.h"

TDialogColours& DialogColours() {
    static TDialogColours colours;
    return colours;
}
