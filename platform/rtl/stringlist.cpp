#include "platform/rtl/stringlist.h"
