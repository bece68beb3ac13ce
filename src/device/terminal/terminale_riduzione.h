// The picture as the terminal's encoders take it, reduced as every adapter
// reduces it.
#pragma once

#include "device/presentation/riduzione.h"
