/*
 * Fills one TLayoutNotaEntrada with this form's positions and hands it to ImprimeNotaEntrada,
 * which does the printing. The layout is built on the first call only.
 */
#include "printing/U_ImpressaoNotaEntradaCalvessa.h"

#include "printing/U_Impressao_Nota_Entrada.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

// In every position the first number stays within the 66 lines and the second within the 160
// columns. An optional third member names a charprint style.
TLayoutNotaEntrada Calvessa() {
    TLayoutNotaEntrada l;
    // The same tag serves both the heading and the items.
    l.programa = l.programaItens = "/*PRG#7783*/";
    l.linhas = 66, l.colunas = 160, l.lpp = charprint::Seis, l.pitch = charprint::S20cpp, l.spooler = true;

    l.marca = {4, 111};
    l.numero = {4, 128, EXPANDIDO};
    l.natureza = {9, 1}, l.codigoNatureza = {9, 52};
    l.contraparte = {12, 1}, l.documento = {12, 96}, l.emissao = {12, 138};
    l.endereco = {14, 1}, l.bairro = {14, 83}, l.cep = {14, 111}, l.entrada = {14, 138};
    l.cidade = {16, 1}, l.fone = {16, 68}, l.uf = {16, 89}, l.ie = {21, 96};

    // Titles are written as a flow starting from inicioTitulos.
    l.titulos = TTitulos::Fluxo;
    l.inicioTitulos = {18, 1};

    l.linhaBaseItens = 21;
    l.itens = {.codigo = 1, .descricao = 9, .unidade = 93, .quantidade = 97, .unitario = 108, .total = 127, .aliquota = 145};
    l.colunaObservacoes = 9, l.larguraObservacoes = 80;
    l.limite = 13;

    l.baseIcms = {41, 19}, l.valorIcms = {41, 50}, l.zero1 = {41, 85}, l.zero2 = {41, 115}, l.totalProdutos = {41, 140};
    l.frete = {43, 19}, l.zero3 = {43, 50}, l.zero4 = {43, 85}, l.ipi = {43, 115}, l.totalNota = {43, 140};
    l.transportadora = {46, 2}, l.tipoFrete = {46, 73}, l.placa = {46, 79, COMP12}, l.documentoTransportadora = {46, 105};
    l.enderecoTransportadora = {48, 2}, l.cidadeTransportadora = {48, 70}, l.ufTransportadora = {48, 97},
    l.ieTransportadora = {48, 105};
    l.volumes = {50, 11}, l.especieVolumes = {50, 20}, l.pesoBruto = {50, 105}, l.pesoLiquido = {50, 138};
    return l;
}

}  // namespace

void ImpressaoNotaEntradaCalvessa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // A function-local static, initialized once on the first call, even when several threads make
    // that call.
    static const TLayoutNotaEntrada layout = Calvessa();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
