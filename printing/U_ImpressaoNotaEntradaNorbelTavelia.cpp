#include "printing/U_ImpressaoNotaEntradaNorbelTavelia.h"

#include "printing/U_Impressao_Nota_Entrada_Continua.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::COMP17;
using charprint::NEGRITO;

TFormaContinua NorbelTavelia() {
    TFormaContinua f = NovaFormaContinua();
    // The comma operator sets both fields in one statement, in order.
    f.itensPorPagina = 32, f.linhaInicial = 23;
    f.despachaEmpresa = false;
    // Every position below is written through this reference into f.layout, the shared entry-note
    // layout inside the form.
    TLayoutNotaEntrada& l = f.layout;

    l.marca = {3, 126};
    l.numero = {2, 147, NEGRITO | COMP12};
    f.numeroRodape = {83, 147, COMP12};
    l.natureza = {9, 1, COMP17}, l.codigoNatureza = {9, 61};
    l.contraparte = {12, 1}, l.documento = {12, 108}, l.emissao = {12, 142};
    l.endereco = {14, 1}, l.bairro = {14, 84}, l.cep = {14, 120}, l.entrada = {14, 142};
    l.cidade = {16, 1}, l.fone = {16, 72}, l.uf = {16, 101}, l.ie = {16, 107}, l.hora = {16, 142};

    l.itens = {.codigo = 2, .descricao = 11, .unidade = 79, .quantidade = 86, .unitario = 105, .total = 137,
               .aliquota = 149};
    l.colunaObservacoes = 11;

    l.baseIcms = {59, 17}, l.valorIcms = {59, 45}, l.zero1 = {59, 83}, l.zero2 = {59, 115}, l.totalProdutos = {59, 145};
    l.frete = {61, 17}, l.zero3 = {61, 45}, l.zero4 = {61, 83}, l.ipi = {61, 115}, l.totalNota = {61, 145};
    l.transportadora = {64, 3}, l.tipoFrete = {64, 101}, l.placa = {64, 107, COMP12}, l.documentoTransportadora = {64, 135};
    l.enderecoTransportadora = {66, 3}, l.cidadeTransportadora = {66, 76}, l.ufTransportadora = {66, 129},
    l.ieTransportadora = {66, 135};
    l.volumes = {68, 11}, l.especieVolumes = {68, 27}, l.pesoBruto = {68, 123}, l.pesoLiquido = {68, 149};
    // The hook reads the header query through p.cabecalho, so it relies on that query being open
    // with the note's row. The client text is cut to its first 60 characters so that it ends
    // before the total printed at column 100.
    f.ultimaPagina = [](TLayoutNotaEntrada::TImpressao& p) {
        db::TQuery& c = *p.cabecalho;
        p.printer->Imp(83, 35, rtl::Copy("Cliente: " + c.FieldByName("RAZAO_SOCIAL_FORNECEDOR")->AsString(), 1, 60));
        p.printer->Imp(83, 100, "Valor Total: " + FormataValor(c.FieldByName("VALOR_TOTAL")->AsFloat()));
    };

    f.mascaras = {{59, 17}, {59, 50}, {59, 82}, {59, 115}, {59, 150}, {61, 17}, {61, 50}, {61, 115},
                  {61, 150}, {64, 3}, {64, 101, "*"}, {64, 107}, {64, 135}, {66, 3}, {66, 76}, {66, 129, "**"},
                  {66, 135}, {68, 5}, {68, 27}, {68, 55, "*****"}, {68, 76, "*****"}, {68, 125}, {68, 150}};
    return f;
}

}  // namespace

void ImpressaoNotaEntradaNorbelTavelia(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // Built on the first call only; C++ makes the static's initialization thread-safe, and later
    // prints reuse the same form.
    static const TFormaContinua forma = NorbelTavelia();
    ImprimeNotaContinua(forma, owner, printer, nota);
}

}  // namespace printing
