#pragma once
// The PostgreSQL driver: libpq connections to the stand-in of the product's
// database, with the dialect translated and the Oracle behaviour the system
// relies on kept (empty text is NULL, upper-case column names, NUMBER read
// as floating point unless declared integral, dates with their time).

#include <memory>
#include <string>

#include "platform/db/driver.h"

namespace db::postgres {

// Logs on with a database's parameters: SERVER NAME is the database, USER
// NAME and PASSWORD the log-on; the server's socket comes from PGHOST and
// PGPORT.
std::unique_ptr<DriverConnection> Connect(const rtl::TStrings& params);

// The field type, size and precision of a result column of the server type
// with its type modifier: the one mapping every dataset uses.
ColumnDesc DescribeColumn(unsigned typeOid, int typeModifier);

}  // namespace db::postgres
