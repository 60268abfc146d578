// The store's further state and the redraw flag.
#include "settings/store/store_state.h"

StoreStateValues StoreState;

void SetDirty() { StoreState.Dirty = 1; }
