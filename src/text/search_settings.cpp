/*
 * A single function-local TSearchSettings, created on first use and shared by every caller.
 */
#include "text/search_settings.h"

TSearchSettings& SharedSearch() {
    static TSearchSettings settings;
    return settings;
}
