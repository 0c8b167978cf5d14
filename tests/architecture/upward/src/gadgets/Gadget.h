#pragma once
// A folder the layers do not know.
#include "platform/services/Log.h"
