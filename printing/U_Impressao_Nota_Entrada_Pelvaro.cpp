/*
 * Sets out the Pelvaro form as a TLayoutNotaCliente and prints a client's entry note through
 * ImprimeNotaEntradaCliente. No position here carries a print style, and the item columns are the
 * only ones given by name. The print function builds the table once as a local static and passes
 * it for every note.
 */
#include "printing/U_Impressao_Nota_Entrada_Pelvaro.h"

#include "printing/U_NotaEntradaCliente.h"

namespace printing {

namespace {

TLayoutNotaCliente Pelvaro() {
    TLayoutNotaCliente l;
    l.pagina.programa = "/*PRG #7653*/";
    l.pagina.linhas = 96, l.pagina.colunas = 175, l.pagina.lpp = charprint::Oito, l.pagina.pitch = charprint::S20cpp;
    l.pagina.spooler = true;

    l.marca = {4, 125};
    l.numero = {4, 155};
    l.natureza = {11, 2}, l.codigoNatureza = {11, 62};
    l.cliente = {15, 2}, l.documento = {15, 110}, l.emissao = {15, 151};
    l.endereco = {17, 2}, l.bairro = {17, 90}, l.cep = {17, 130}, l.entrada = {17, 151};
    l.cidade = {20, 2}, l.fone = {20, 75}, l.uf = {20, 103}, l.ie = {20, 115};

    // Unit and quantity share column 100 on this form.
    l.itens = {.codigo = 1, .descricao = 11, .classificacao = 87, .situacao = 93, .unidade = 100, .quantidade = 100,
               .unitario = 122, .total = 145, .aliquota = 160};
    l.primeiraLinhaItem = 32, l.limite = 20;
    l.colunaObservacoes = 2;

    l.baseIcms = {60, 3}, l.valorIcms = {60, 40}, l.totalProdutos = {60, 145};
    l.frete = {63, 3}, l.ipi = {63, 110}, l.totalNota = {63, 145};
    l.transportadora = {67, 2}, l.tipoFrete = {67, 89}, l.documentoTransportadora = {67, 135};
    l.enderecoTransportadora = {69, 2}, l.cidadeTransportadora = {69, 75}, l.ufTransportadora = {69, 124},
    l.ieTransportadora = {69, 135};
    l.volumes = {72, 6}, l.especieVolumes = {72, 30}, l.pesoBruto = {72, 128}, l.pesoLiquido = {72, 150};
    l.canhotoNumero = {90, 151};
    return l;
}

}  // namespace

void imprime_nota_entrada_pelvaro(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // Built once on the first call and reused for every later note.
    static const TLayoutNotaCliente layout = Pelvaro();
    ImprimeNotaEntradaCliente(layout, owner, printer, nota);
}

}  // namespace printing
