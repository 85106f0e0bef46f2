#pragma once
// The product code field of the product detail window: leaving it checks the
// code against the registry and, where the plant has its barcodes made by
// the system, builds the product's EAN-13 barcode from the registered EAN
// contract whose range holds the code.

#include "platform/rtl/strings.h"

namespace products {

using rtl::String;
class IProdutosDetalhe;

// Binds the enter and exit handlers of the window's code field.
void LigaCodigoProduto(IProdutosDetalhe& janela);

// Entering the code field remembers the code it holds.
void DBEdit1Enter(IProdutosDetalhe& janela);
// Leaving it checks the code (while the row is edited), then makes the
// barcode.
void DBEdit1Exit(IProdutosDetalhe& janela);

// With VALIDAR_EAN_PRODUTO 1, a new product, or one without a barcode, gets
// the contract of the range holding its code, the last three digits of the
// code and the check digit. Without a range the user is told and the abort
// keeps the focus in the code field; the barcode stays as it was.
void GeraCodigoBarras(IProdutosDetalhe& janela);

// The check digit of CODIGO for a barcode of TIPO digits (13 for EAN-13),
// as the database computes it.
String retornaDigitoBarcode(int Tipo, const String& Codigo);

}  // namespace products
