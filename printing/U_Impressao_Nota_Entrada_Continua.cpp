#include "printing/U_Impressao_Nota_Entrada_Continua.h"

#include <span>

#include "framework/U_TOREL.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"

namespace printing {

using Impressao = TLayoutNotaEntrada::TImpressao;

namespace {

constexpr int kLarguraObservacao = 130;

// The one item area of these forms; its first print on a page stands on
// the line after the start line.
TAreaTransporte AreaItens(const TFormaContinua& f) {
    return {.aTransportar = {"A TRANSPORTAR....           ", "##,###,##0.00", 10},
            .deTransporte = {"DE TRANSPORTE....           ", "##,###,##0.00", 10},
            .primeiraLinha = f.linhaInicial + 1};
}

// The page header of the note's every page, read once.
TTextosPagina CabecalhoPagina(const TFormaContinua& f, Impressao& p) {
    TTextosPagina t = CabecalhoNota(f.layout, p);
    const String numero = FormataNumeroNota(p.cabecalho->FieldByName("NOTA_ENTRADA")->AsFloat());
    t.emplace_back(f.layout.numero, numero);
    t.emplace_back(f.numeroRodape, numero);
    return t;
}

}  // namespace

TFormaContinua NovaFormaContinua() {
    TFormaContinua f;
    TLayoutNotaEntrada& l = f.layout;
    l.programa = l.programaItens = "/*PRG #7955*/";
    l.juncaoCliente = true;
    l.horaEntrada = true;
    l.titulos = TTitulos::Nenhum;
    l.linhas = 88, l.colunas = 165, l.lpp = charprint::Oito, l.pitch = charprint::S20cpp, l.spooler = true;
    return f;
}

std::vector<String> SqlItensContinua(const TFormaContinua& f) {
    return {
        Comando("SELECT", f.layout.programaItens) + " I.QUANTIDADE_UND, I.UNIDADE_ENTRADA,",
        "       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO, I.VALOR_TOTAL, M.CODIGO_MATERIAL,",
        "       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO, C.CODIGO_NCM, I.CODIGO_SITUACAO_TRIBUTARIA,",
        "       0 DESCONTO, I.ICMS ALIQUOTA_ICMS, COUNT(1) OVER() QTD_ITENS",
        "  FROM TOREL_MAT.ITEM_ENTRADA I, TOREL_MAT.MATERIAL M, TOREL_FIS.CLASSIFICACAO_FISCAL C",
        " WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "   AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL",
        // Items of the same name keep the order they were entered in.
        " ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA",
    };
}

void ImprimePaginasContinuas(const TFormaContinua& f, Impressao& p) {
    charprint::TRDprint& printer = *p.printer;
    db::TQuery& itens = *p.itens;
    const int n = f.itensPorPagina;
    const TTextosPagina textosCabecalho = CabecalhoPagina(f, p);
    auto cabecalho = [&] { ImprimeTextos(p, textosCabecalho); };
    cabecalho();

    itens.Open();
    const String observacoes = framework::JuntaLinhas(p.cabecalho->FieldByName("OBSERVACOES")->AsString());
    const int linhasObservacao = (rtl::Length(observacoes) + kLarguraObservacao - 1) / kLarguraObservacao;
    int linha = f.linhaInicial + 1;  // the line of the next print in the item area
    int usadas = 0;                  // lines of the item area taken on this page
    int indice = 0;
    const TAreaTransporte areaItens = AreaItens(f);
    TAreaEmCurso area{areaItens, linha};
    // Ends the page that cannot take the next line; on the new page the
    // brought-forward line and that next line are taken.
    auto vira = [&] {
        TransportaPagina(printer, std::span(&area, 1), f.mascaras, {}, cabecalho);
        usadas = 2;
    };

    std::optional<TCamposItem> campos;  // found at the first item
    int quantidadeItens = 0;            // the same on every row, read on the first
    for (itens.First(); !itens.Eof(); itens.Next()) {
        ++indice;
        ++usadas;
        if (!campos) {
            quantidadeItens = itens.FieldByName("QTD_ITENS")->AsInteger();
            campos.emplace(f.layout, itens);
        }
        const bool ultimo = quantidadeItens == indice;
        // The last item keeps the observations on its page.
        if (usadas > n || (ultimo && usadas + linhasObservacao > n)) vira();
        p.linha = linha++;
        area.total += ImprimeItem(f.layout, p, *campos);
    }

    // A note without items prints no observations.
    if (indice > 0) {
        String resto = observacoes;
        while (!rtl::Trim(resto).empty()) {
            // Observations longer than a page continue on the next one.
            if (++usadas > n) vira();
            printer.Imp(linha++, f.layout.colunaObservacoes, rtl::Copy(resto, 1, kLarguraObservacao));
            resto = rtl::Copy(resto, kLarguraObservacao + 1, rtl::Length(resto));
        }
    }

    ImprimeTotais(f.layout, p);
    if (f.ultimaPagina) f.ultimaPagina(p);
}

void ImprimeNotaContinua(const TFormaContinua& f, rtl::TComponent* owner, charprint::TRDprint* printer,
                         double nota) {
    const TConsultaEmpresa empresa{f.layout.programa, true};
    if (f.despachaEmpresa)
        DespachaEmpresa(owner, printer, nota,
                        {{4, imprime_nota_entrada_velmora_olvena}, {5, imprime_nota_entrada_velmora_umbrosa}},
                        empresa);
    else
        DespachaEmpresa(owner, printer, nota, {}, empresa);

    Impressao p{owner, printer, nota};
    auto cabecalho = ConsultaNota(owner, SqlCabecalho(f.layout), nota);
    auto itens = ConsultaNota(owner, SqlItensContinua(f), nota);
    p.cabecalho = cabecalho.get();
    p.itens = itens.get();
    AbreNota({cabecalho.get(), itens.get()});
    ConfiguraPagina(f.layout, printer);
    bool impressa = false;
    ImprimeEFecha(printer, true, [&] {
        printer->Abrir();
        for (cabecalho->First(); !cabecalho->Eof();) {
            ImprimePaginasContinuas(f, p);
            impressa = true;
            cabecalho->Next();
            if (!cabecalho->Eof()) printer->NovaPagina();
        }
    }, [&] {
        if (impressa) MarcaImpressa(f.layout, nota);
    });
}

}  // namespace printing
