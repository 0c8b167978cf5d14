#pragma once
// Fine: the board stands on the services.
#include "platform/services/Log.h"
