// A registry of many products for the tests and measurements that need the
// list at a plant's size.
#pragma once

#include "tests/support/testdb.h"

namespace testsupport {

// QUANTOS products of company 1 (codes 100001 on) with their lookups, a
// GTIN row each and every twentieth one blocked; the current user may
// create them. For a database of its own, made with nothing in it; called
// again, the products of the last call give way to the new ones.
void GeraProdutos(const TestDatabase& db, int quantos);

}  // namespace testsupport
