/*
 * Prints the Velmora form, after first offering the note to DespachaEmpresa with companies 4 and 5
 * mapped to the Olvena and Umbrosa print functions. The Velmora layout is a TLayoutNotaEntrada
 * that adds the amount in words and three title slots. It is built once as a local static and
 * printed through ImprimeNotaEntrada.
 */
#include "printing/U_Impressao_Nota_Entrada_Velmora.h"

#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

TLayoutNotaEntrada Velmora() {
    TLayoutNotaEntrada l;
    // One chained assignment gives programa and programaItens the same string.
    l.programa = l.programaItens = "/*PRG#7783*/";
    l.juncaoCliente = true;
    l.horaEntrada = true;
    l.linhas = 86, l.colunas = 160, l.lpp = charprint::Oito, l.pitch = charprint::S20cpp, l.spooler = true;

    l.marca = {6, 116};
    l.numero = {4, 117, EXPANDIDO};
    l.natureza = {12, 1}, l.codigoNatureza = {12, 51};
    l.contraparte = {16, 1}, l.documento = {16, 96}, l.emissao = {16, 140};
    l.endereco = {19, 1}, l.cep = {19, 112}, l.entrada = {19, 140};
    l.cidade = {21, 1}, l.fone = {21, 61}, l.uf = {21, 89}, l.ie = {21, 96}, l.hora = {21, 140};

    l.extenso = {27, 14};
    l.pecasExtenso = 3;
    // The titles follow the amount in words, one per line.
    l.slots = {{0, 0, 101, 123, 145}, {0, 1, 101, 123, 145}, {0, 1, 101, 123, 145}};

    l.linhaBaseItens = 32;
    l.itens = {.codigo = 1, .descricao = 11, .unidade = 84, .quantidade = 97, .unitario = 113, .total = 135, .aliquota = 149};
    l.colunaObservacoes = 11, l.larguraObservacoes = 80;
    l.limite = 20;

    l.baseIcms = {56, 19}, l.valorIcms = {56, 50}, l.zero1 = {56, 85}, l.zero2 = {56, 115}, l.totalProdutos = {56, 145};
    l.frete = {59, 19}, l.zero3 = {59, 50}, l.zero4 = {59, 85}, l.ipi = {59, 115}, l.totalNota = {59, 145};
    l.transportadora = {63, 2}, l.tipoFrete = {63, 95}, l.placa = {63, 100, COMP12}, l.documentoTransportadora = {63, 126};
    l.enderecoTransportadora = {65, 2}, l.cidadeTransportadora = {65, 90}, l.ufTransportadora = {65, 120},
    l.ieTransportadora = {65, 126};
    l.volumes = {68, 11}, l.especieVolumes = {68, 20}, l.pesoBruto = {68, 120}, l.pesoLiquido = {68, 146};
    return l;
}

}  // namespace

void imprime_nota_entrada_velmora(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // The company table is built anew on each call. Only the layout below is kept in a static.
    DespachaEmpresa(owner, printer, nota,
                    {{4, imprime_nota_entrada_velmora_olvena}, {5, imprime_nota_entrada_velmora_umbrosa}});
    static const TLayoutNotaEntrada layout = Velmora();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
