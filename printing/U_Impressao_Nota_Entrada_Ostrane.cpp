/*
 * Sets out the Ostrane form as a TLayoutNotaCliente and prints a client's entry note through
 * ImprimeNotaEntradaCliente. Ostrane() fills positions as {line, column} pairs. Some pairs take a
 * third value, a print style such as COMP17, COMP20 or EXPANDIDO. The print function builds the
 * table once as a local static and passes it for every note.
 */
#include "printing/U_Impressao_Nota_Entrada_Ostrane.h"

#include "printing/U_NotaEntradaCliente.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::COMP17;
using charprint::COMP20;
using charprint::EXPANDIDO;

TLayoutNotaCliente Ostrane() {
    TLayoutNotaCliente l;
    l.pagina.programa = "/*PRG #7653*/";
    l.pagina.linhas = 72, l.pagina.colunas = 83, l.pagina.lpp = charprint::Seis, l.pagina.pitch = charprint::S10cpp;
    l.pagina.spooler = true;

    l.marca = {6, 61};
    l.numero = {6, 70, EXPANDIDO};
    l.natureza = {11, 2, COMP17}, l.codigoNatureza = {11, 28, COMP20};
    // The client name and the address get explicit widths, 94 and 77; no other field in this table
    // has one.
    l.cliente = {14, 2, COMP17}, l.larguraCliente = 94;
    l.documento = {14, 53}, l.emissao = {14, 73};
    l.endereco = {16, 2, COMP17}, l.larguraEndereco = 77;
    l.cep = {16, 62}, l.entrada = {16, 73};
    l.cidade = {18, 2}, l.fone = {18, 38, COMP17}, l.uf = {18, 49}, l.ie = {18, 53};

    l.itens = {.codigo = 2, .descricao = 8, .classificacao = 36, .situacao = 40, .unidade = 44, .quantidade = 46,
               .unitario = 57, .total = 65, .aliquota = 76};
    l.estiloItens = COMP12;
    l.primeiraLinhaItem = 25, l.limite = 11;
    l.colunaObservacoes = 8;

    l.baseIcms = {47, 3}, l.valorIcms = {47, 20}, l.totalProdutos = {47, 70};
    l.frete = {49, 3}, l.zero = {49, 36}, l.ipi = {49, 50}, l.totalNota = {49, 70};
    l.transportadora = {52, 2}, l.tipoFrete = {52, 50}, l.documentoTransportadora = {52, 65};
    l.enderecoTransportadora = {54, 2}, l.cidadeTransportadora = {54, 44}, l.ufTransportadora = {54, 62},
    l.ieTransportadora = {54, 66};
    l.volumes = {56, 6}, l.especieVolumes = {56, 19}, l.pesoBruto = {56, 56}, l.pesoLiquido = {56, 70};
    l.canhotoNumero = {69, 71, EXPANDIDO};
    return l;
}

}  // namespace

void imprime_nota_entrada_ostrane(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // Built once on the first call and reused for every later note.
    static const TLayoutNotaCliente layout = Ostrane();
    ImprimeNotaEntradaCliente(layout, owner, printer, nota);
}

}  // namespace printing
