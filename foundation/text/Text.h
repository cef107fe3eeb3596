#pragma once

// The small text functions of the foundation in one include.
#include "foundation/text/Dict.h"
#include "foundation/text/Escape.h"
#include "foundation/text/Possessive.h"
#include "foundation/text/QuickSort.h"
#include "foundation/text/TextHelpers.h"
