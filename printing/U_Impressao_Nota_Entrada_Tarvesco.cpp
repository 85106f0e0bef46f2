/*
 * Prints the Tarvesco form, after first offering the note to DespachaEmpresa with a table that
 * maps company 3 to imprime_nota_entrada_dovrel. The Tarvesco layout itself is a
 * TLayoutNotaEntrada with no titles block, no entry mark and no stub number. It is built once as a
 * local static and printed through ImprimeNotaEntrada.
 */
#include "printing/U_Impressao_Nota_Entrada_Tarvesco.h"

#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Impressao_Nota_Entrada_Dovrel.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

TLayoutNotaEntrada Tarvesco() {
    TLayoutNotaEntrada l;
    l.programa = "/*PRG#7873*/";
    // The items carry a different program string from the page's.
    l.programaItens = "/*PRG#7783*/";
    l.linhas = 86, l.colunas = 160, l.lpp = charprint::Oito, l.pitch = charprint::S20cpp, l.spooler = true;

    l.numero = {6, 113, EXPANDIDO};
    l.natureza = {14, 12}, l.codigoNatureza = {14, 56};
    l.contraparte = {18, 12}, l.documento = {18, 101}, l.emissao = {18, 140};
    l.endereco = {20, 12}, l.cep = {20, 112}, l.entrada = {20, 140};
    l.cidade = {23, 12}, l.fone = {23, 65}, l.uf = {23, 91}, l.ie = {23, 98};

    // No titles block on this form.
    l.titulos = TTitulos::Nenhum;

    l.linhaBaseItens = 28;
    l.itens = {.codigo = 12, .descricao = 22, .unidade = 91, .quantidade = 96, .unitario = 109, .total = 133, .aliquota = 147};
    // passoObservacoes 2 is set only here among these tables.
    l.colunaObservacoes = 22, l.larguraObservacoes = 133, l.passoObservacoes = 2;
    l.limite = 20;

    l.baseIcms = {57, 23}, l.valorIcms = {57, 52}, l.zero1 = {57, 83}, l.zero2 = {57, 111}, l.totalProdutos = {57, 141};
    l.frete = {59, 23}, l.zero3 = {59, 52}, l.zero4 = {59, 83}, l.ipi = {59, 111}, l.totalNota = {59, 141};
    l.transportadora = {63, 12}, l.tipoFrete = {63, 93}, l.placa = {63, 100, COMP12}, l.documentoTransportadora = {63, 126};
    l.enderecoTransportadora = {65, 12}, l.cidadeTransportadora = {65, 85}, l.ufTransportadora = {65, 118},
    l.ieTransportadora = {65, 124};
    l.volumes = {68, 15}, l.especieVolumes = {68, 38}, l.pesoBruto = {68, 120}, l.pesoLiquido = {68, 141};
    return l;
}

}  // namespace

void imprime_nota_entrada_tarvesco(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // This call runs on every print, before the static below is reached. The company table is
    // rebuilt on each call, while the layout is built only once.
    DespachaEmpresa(owner, printer, nota, {{3, imprime_nota_entrada_dovrel}});
    static const TLayoutNotaEntrada layout = Tarvesco();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
