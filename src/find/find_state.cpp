#include "find/find_state.h"

TFindState& FindState() {
    static TFindState state;
    return state;
}
