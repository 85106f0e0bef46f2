/*
 * Builds the Astrelo continuous form on top of NovaFormaContinua's defaults and prints it through
 * ImprimeNotaContinua. A TFormaContinua holds the page settings: items per page, first item line,
 * the footer number and masks. It wraps a TLayoutNotaEntrada whose fields are set through the
 * reference l. The print function builds the form once as a local static.
 */
#include "printing/U_Impressao_Nota_Entrada_Velmora_Astrelo.h"

#include "printing/U_Impressao_Nota_Entrada_Continua.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::COMP20;
using charprint::EXPANDIDO;

TFormaContinua Astrelo() {
    // Any field not set below keeps NovaFormaContinua's value.
    TFormaContinua f = NovaFormaContinua();
    f.itensPorPagina = 24, f.linhaInicial = 27;
    // l is a reference into f, so these assignments change the returned form. Copying the layout
    // here would leave f.layout at its defaults.
    TLayoutNotaEntrada& l = f.layout;

    l.marca = {3, 122};
    l.numero = {1, 147, EXPANDIDO};
    f.numeroRodape = {81, 147, EXPANDIDO};
    l.natureza = {9, 2, COMP20}, l.codigoNatureza = {9, 48};
    l.contraparte = {13, 3}, l.documento = {13, 104}, l.emissao = {13, 150};
    l.endereco = {16, 3}, l.cep = {16, 119}, l.entrada = {16, 150};
    l.cidade = {19, 3}, l.fone = {19, 66}, l.uf = {19, 95}, l.ie = {19, 103}, l.hora = {19, 150};

    l.itens = {.codigo = 1, .descricao = 10, .unidade = 75, .quantidade = 79, .unitario = 88, .total = 110,
               .aliquota = 132};
    l.colunaObservacoes = 10;

    l.baseIcms = {53, 18}, l.valorIcms = {53, 45}, l.zero1 = {53, 80}, l.zero2 = {53, 110}, l.totalProdutos = {53, 145};
    l.frete = {56, 19}, l.zero3 = {56, 45}, l.zero4 = {56, 80}, l.ipi = {56, 110}, l.totalNota = {56, 145};
    l.transportadora = {60, 3}, l.tipoFrete = {60, 92}, l.placa = {60, 98, COMP12}, l.documentoTransportadora = {60, 135};
    l.enderecoTransportadora = {62, 3}, l.cidadeTransportadora = {62, 80}, l.ufTransportadora = {62, 119},
    l.ieTransportadora = {62, 133};
    l.volumes = {65, 11}, l.especieVolumes = {65, 23}, l.pesoBruto = {65, 117}, l.pesoLiquido = {65, 145};

    // Each mask is {line, column} with an optional text. Most share a position with a total or
    // carrier field above, and the only two with text, "*" and "**", sit where the freight type
    // and carrier state go.
    f.mascaras = {{53, 18}, {53, 45}, {53, 80}, {53, 110}, {53, 145}, {56, 19}, {56, 45},   {56, 80},
                  {56, 110}, {56, 145}, {60, 2}, {60, 92, "*"}, {60, 98}, {60, 133}, {62, 3}, {62, 80},
                  {62, 119, "**"}, {62, 133}, {65, 5}, {65, 23}, {65, 117}, {65, 145}};
    return f;
}

}  // namespace

void imprime_nota_entrada_velmora_astrelo(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    static const TFormaContinua forma = Astrelo();
    ImprimeNotaContinua(forma, owner, printer, nota);
}

}  // namespace printing
