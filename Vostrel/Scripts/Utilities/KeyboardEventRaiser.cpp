#include "Vostrel/Scripts/Utilities/KeyboardEventRaiser.h"
