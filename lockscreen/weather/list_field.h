// Fields of the separated lists that outside weather programs store: a comma-separated
// city list, "|"-separated day and user-weather values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

// Field n of a comma-separated list: the text after the (n - 1)-th comma up to the next comma
// or the end; n of 0 or 1 gives the first field, a list with fewer fields an empty text. At
// most units - 1 characters are copied.
void GetListField(const WCHAR* list, int32_t n, WCHAR* out, size_t units);

// The same for another separator.
void GetSeparatedField(const WCHAR* list, WCHAR separator, int32_t n, WCHAR* out, size_t units);

// Field n (as GetSeparatedField) read with "%d"; a missing field or one that is no number
// reads 0.
int32_t SeparatedNumber(const WCHAR* list, WCHAR separator, int32_t n);

// The text after the n-th separator (everything that follows, further separators included);
// null when the list has fewer separators.
const WCHAR* TextAfterSeparator(const WCHAR* list, WCHAR separator, int32_t n);
