// The walk down a settings page's rows that every hit test of a page shares: where the first
// row's top lies and how far each kind of item moves the walk on.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The first row's top: s(45) below the scroll offset.
int32_t FirstPageRowTop();
// How far an item of the kind moves the walk down: a caption s(20), the one-row kinds one
// row, the two-row kinds two rows, the link and the button (drawn within another row) none.
int32_t PageRowAdvance(BYTE kind);
