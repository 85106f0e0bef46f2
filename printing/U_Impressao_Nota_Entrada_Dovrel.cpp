/*
 * Describes one entry-note form as a table of page set-up and print positions, each a line and
 * column pair, some with a print mode. Dovrel builds that table. imprime_nota_entrada_dovrel
 * builds it once, on its first call, and hands the same table to ImprimeNotaEntrada for every
 * note.
 */
#include "printing/U_Impressao_Nota_Entrada_Dovrel.h"

#include "printing/U_Impressao_Nota_Entrada.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

TLayoutNotaEntrada Dovrel() {
    TLayoutNotaEntrada l;
    // The header and the item statements carry the same tag.
    l.programa = l.programaItens = "/*PRG#7783*/";
    l.linhas = 86, l.colunas = 160, l.lpp = charprint::Oito, l.pitch = charprint::S20cpp, l.spooler = true;

    l.marca = {7, 116};
    // Printed in expanded type, two lines above the mark.
    l.numero = {5, 116, EXPANDIDO};
    // The nature's code stands at column 1, before its text at column 6.
    l.natureza = {12, 6}, l.codigoNatureza = {12, 1};
    l.contraparte = {15, 1}, l.documento = {15, 96}, l.emissao = {15, 136};
    l.endereco = {17, 1}, l.cep = {17, 112}, l.entrada = {17, 136};
    l.cidade = {19, 1}, l.fone = {19, 63}, l.uf = {19, 89}, l.ie = {19, 96};

    // One line of the amount in words beside the two payable slots.
    l.extenso = {22, 58};
    l.pecasExtenso = 1;
    l.slots = {{22, 0, 1, 40, 22}, {23, 0, 1, 40, 22}};

    l.linhaBaseItens = 29;
    // The fiscal class and the tax situation sit between the description and the unit, which
    // leaves the description columns 11 to 64.
    l.itens = {.codigo = 1, .descricao = 11, .unidade = 77, .quantidade = 87, .unitario = 97, .total = 119,
               .aliquota = 131, .classificacao = 65, .situacao = 70};
    l.colunaObservacoes = 11, l.larguraObservacoes = 80;
    l.limite = 20;

    // The totals take two lines, 66 and 68, with the five boxes of each line starting at the same
    // columns.
    l.baseIcms = {66, 19}, l.valorIcms = {66, 48}, l.zero1 = {66, 77}, l.zero2 = {66, 104}, l.totalProdutos = {66, 133};
    l.frete = {68, 19}, l.zero3 = {68, 48}, l.zero4 = {68, 77}, l.ipi = {68, 104}, l.totalNota = {68, 133};
    l.transportadora = {71, 2}, l.tipoFrete = {71, 85}, l.placa = {71, 90, COMP12}, l.documentoTransportadora = {71, 126};
    l.enderecoTransportadora = {73, 2}, l.cidadeTransportadora = {73, 90}, l.ufTransportadora = {73, 105},
    l.ieTransportadora = {73, 126};
    l.volumes = {75, 11}, l.especieVolumes = {75, 20}, l.pesoBruto = {75, 106}, l.pesoLiquido = {75, 133};
    return l;
}

}  // namespace

void imprime_nota_entrada_dovrel(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    static const TLayoutNotaEntrada layout = Dovrel();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
