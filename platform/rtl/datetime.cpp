#include "platform/rtl/datetime.h"
