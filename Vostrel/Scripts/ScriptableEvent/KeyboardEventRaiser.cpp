#include "Vostrel/Scripts/ScriptableEvent/KeyboardEventRaiser.h"
