/*
 * Raises EAbort, the silent exception that ends the current action.
 */
#include "platform/rtl/exceptions.h"

namespace rtl {

void Abort() { throw EAbort("Operação cancelada"); }

}  // namespace rtl
