#include "platform/rtl/formats.h"
