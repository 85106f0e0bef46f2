/*
 * Prints an entry note for the window's client and gives the note a number when it has none yet.
 * ImprimeNotaEntradaNumerada can load the rural property chosen on the window, builds the header
 * with CabecalhoCliente and opens the report and the queries. When USO_INTERNO is null it calls
 * NumeraNotaEntrada and then reopens both queries. TPaginas prints the header, the layout's item
 * fields with a total carried from page to page, and the observations. The last-page fields and
 * the footer number follow, and then the report closes.
 */
#include "printing/U_NotaEntradaNumerada.h"

#include <algorithm>
#include <span>

#include "printing/U_FuncoesTexto.h"
#include "printing/U_NotaEntradaCliente.h"
#include "printing/U_NumeracaoNotaEntrada.h"

namespace printing {

namespace {

using Layout = TLayoutNotaNumerada;
using Impressao = TLayoutNotaEntrada::TImpressao;

String Texto(db::TQuery& q, const char* campo) { return q.FieldByName(campo)->AsString(); }

// A fixed text wins over any field. For a null field, formatoNulo replaces formato when it is set.
// A format goes through FormatFloat, and no format takes the text as stored. The result is then
// cut to primeiros characters and right-aligned in largura. For example, "ABCDEF" with primeiros 3
// becomes "ABC" before the alignment.
String Formata(db::TQuery& q, const TCampoNota& c) {
    if (c.texto) return c.texto;
    db::TField* f = q.FieldByName(c.campo);
    const char* formato = c.formatoNulo && f->IsNull() ? c.formatoNulo : c.formato;
    String t = formato ? rtl::FormatFloat(formato, f->AsFloat()) : f->AsString();
    if (c.primeiros > 0) t = rtl::Copy(t, 1, c.primeiros);
    return c.largura > 0 ? AlinhaDireita(t, c.largura) : t;
}

// The cooperative's rural property chosen on the window, when it has one:
// its address, registration and company number stand for the client's.
struct TPropriedade {
    TEnderecoPropriedade endereco;
    double id = 0;
};

// The query runs on "Data_Base" with the window's property key. A key that matches no row gives no
// property, and the client's own address is used instead. The nvl calls turn a missing bairro,
// cidade or uf into the text "null".
std::optional<TPropriedade> Propriedade(const Layout& l, rtl::TComponent* owner, TJanelaNotaEntrada& janela) {
    auto q = std::make_unique<db::TQuery>(owner);
    q->DatabaseName = "Data_Base";
    for (const String& linha :
         {Comando("select", l.pagina.programa) + " endereco, ", String(" nvl(bairro,'null') bairro, "),
          String(" DECODE(INSCRICAO_ESTADUAL, NULL, INSCRICAO_PRODUTOR, INSCRICAO_ESTADUAL) INSCRICAO_PRODUTOR, "),
          String(" CNPJ, "), String(" nvl(cidade, 'null') cidade, "), String(" cep, "),
          String(" nvl(uf, 'null') uf, "), String(" id_propriedade_rural "),
          String(" from torel_coop.propriedade_rural"), String(" where id_propriedade_rural  = :propriedade")})
        q->SQL.Add(linha);
    q->ParamByName("propriedade")->SetAsFloat(janela.PropriedadeRural());
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    // INSCRICAO_PRODUTOR holds the state registration, or the producer registration when the state
    // one is null.
    return TPropriedade{{Texto(*q, "endereco"), Texto(*q, "bairro"), Texto(*q, "INSCRICAO_PRODUTOR"),
                         Texto(*q, "CNPJ"), Texto(*q, "cidade"), Texto(*q, "cep"), Texto(*q, "uf")},
                        q->FieldByName("id_propriedade_rural")->AsFloat()};
}

// numero is the note number already formatted, for the header and the footer. propriedade tells
// whether CNPJ_PROPRIEDADE exists in the header query.
struct TPaginas {
    const Layout& l;
    Impressao& p;
    String numero;
    bool propriedade;

    // A text that stands for a missing value prints nothing.
    void ImpValor(const TPosicao& pos, const String& texto) const {
        // "null" is the text that Propriedade's nvl gives for a missing bairro, cidade or uf.
        if (texto != "null") p.Imp(pos, texto);
    }

    // This is called with false for the first page, and with true from TransportaPagina for each
    // continued page.
    void Cabecalho(bool continuada) const {
        db::TQuery& c = *p.cabecalho;
        p.Imp(l.numero, numero);
        p.Imp(l.marca, l.textoMarca);
        p.Imp(l.natureza, rtl::Copy(Texto(c, "DESCRICAO_NATUREZA_OPERACAO"), 1, 25));
        p.Imp(l.codigoNatureza, Texto(c, "CODIGO_NATUREZA_OPERACAO"));
        const String cliente = Texto(c, "RAZAO_SOCIAL_CLIENTE");
        p.Imp(l.cliente, l.codigoCliente ? Texto(c, "CODIGO_CLIENTE") + "- " + cliente : cliente);
        String documento = Texto(c, "CGC_CLIENTE");
        // CNPJ_PROPRIEDADE is looked up only when a property was bound, because the column exists
        // only then. An empty property CNPJ keeps the client's document.
        if (propriedade && !Texto(c, "CNPJ_PROPRIEDADE").empty()) documento = Texto(c, "CNPJ_PROPRIEDADE");
        p.Imp(l.documento, documento);
        p.Imp(l.emissao, Texto(c, "DATA_EMISSAO"));
        p.Imp(l.endereco, Texto(c, "ENDERECO_CLIENTE"));
        ImpValor(l.bairro, Texto(c, "BAIRRO_CLIENTE"));
        String cep = Texto(c, "CEP_CLIENTE");
        // On continued pages only, the digits are kept and regrouped as 5-3, so "12.345-678"
        // becomes "12345-678". With only four digits the result is "1234-".
        if (continuada && l.cepContinuado) {
            String digitos;
            for (char ch : cep)
                if (ch >= '0' && ch <= '9') digitos += ch;
            cep = rtl::Copy(digitos, 1, 5) + "-" + rtl::Copy(digitos, 6, 3);
        }
        p.Imp(l.cep, cep);
        // The first 10 characters print as the entry date. From the 11th character, up to 20 more
        // print at the hour's position.
        const String entrada = Texto(c, "DATA_ENTRADA");
        p.Imp(l.entrada, rtl::Copy(entrada, 1, 10));
        p.Imp(l.hora, rtl::Copy(entrada, 11, 20));
        ImpValor(l.cidade, Texto(c, "CIDADE_CLIENTE"));
        p.Imp(l.fone, Texto(c, "FONE_CLIENTE"));
        ImpValor(l.uf, Texto(c, "UF_CLIENTE"));
        p.Imp(l.ie, Texto(c, "IE_CLIENTE"));
    }

    void Itens(db::TQuery& itens) const {
        // estimativa is n divided by porEstimativa, rounded up: 25 items at 12 each give 3. When
        // it is 1, no page break or carried total ever happens, however many items there are.
        const int n = itens.RecordCount();
        const int estimativa = (n + l.porEstimativa - 1) / l.porEstimativa;
        int linha = l.primeiraLinha, naPagina = 0;
        TAreaEmCurso area{l.transporte, linha};
        Cabecalho(false);
        for (itens.First(); !itens.Eof(); itens.Next()) {
            TrazTransporte(*p.printer, area);
            for (const TCampoNota& c : l.itens) p.Imp({linha, c.coluna}, Formata(itens, c));
            ++linha;
            ++naPagina;
            // The total is added after the item prints, so the total carried at a break includes
            // the item that filled the page.
            area.total += itens.FieldByName("VALOR_TOTAL")->AsFloat();
            // The item that fills the page closes it, the last one too.
            if (estimativa > 1 && naPagina >= l.porPagina - (area.transportou ? 1 : 0)) {
                // TransportaPagina gets a single area. Its footer prints the number at
                // numeroRodape, and its header reprints with the continued form.
                TransportaPagina(*p.printer, std::span(&area, 1), l.mascaras, [&] { p.Imp(l.numeroRodape, numero); },
                                 [&] { Cabecalho(true); });
                naPagina = 0;
            }
        }
        // The observations start on the line after the last item, on whichever page that is.
        Observacoes(linha);
    }

    void Observacoes(int linha) const {
        const String texto = Texto(*p.cabecalho, "OBSERVACOES_CORPO");
        // In the fixed mode, the observations print as three pieces of 80 characters from
        // linhaObservacoes. A 200-character text prints as 1–80, 81–160 and 161–200, and only the
        // third piece is trimmed.
        if (l.linhaObservacoes > 0) {
            for (int i = 0; i < 3; ++i) {
                const String peca = rtl::Copy(texto, i * 80 + 1, 80);
                p.Imp({l.linhaObservacoes + i, l.colunaObservacoes}, i == 2 ? TiraEspacos(peca) : peca);
            }
            return;
        }
        // The bound is the lowest line among the last-page fields. With no such fields it stays 0,
        // and no stored line prints.
        int totais = 0;
        for (const TCampoNota& c : l.ultimaPagina)
            if (totais == 0 || c.linha < totais) totais = c.linha;
        rtl::TStringList linhas;
        linhas.SetText(texto);
        for (int i = 0; i < linhas.Count() && linha < totais; ++i, ++linha)
            p.Imp({linha, l.colunaObservacoes}, linhas[i]);
    }
};

// This builds the whole statement itself, ordered by material name and then by item sequence.
// ALIQUOTA_IPI and VALOR_IPI exist only with ipiNosItens, so any item field that names them needs
// that flag. The description column is NOME.
std::vector<String> SqlItens(const Layout& l) {
    return {
        Comando("SELECT", l.pagina.programa) + " I.QUANTIDADE_UND, I.UNIDADE_ENTRADA,",
        "       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO, I.VALOR_TOTAL, M.CODIGO_MATERIAL, M.NOME, C.CODIGO_NCM,",
        String("       I.CODIGO_SITUACAO_TRIBUTARIA, 0 DESCONTO, I.ICMS ALIQUOTA_ICMS") +
            (l.ipiNosItens ? ", I.IPI ALIQUOTA_IPI, I.VALOR_IPI" : ""),
        "  FROM TOREL_MAT.ITEM_ENTRADA I",
        "  JOIN TOREL_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
        "  LEFT JOIN TOREL_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL",
        " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        " ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA",
    };
}

}  // namespace

void ImprimeNotaEntradaNumerada(const Layout& l, rtl::TComponent* owner, charprint::TRDprint* printer,
                                double nota) {
    TJanelaNotaEntrada& janela = JanelaNotaEntrada(owner);
    std::optional<TPropriedade> propriedade;
    // The property is looked up only when the layout asks for it. Its address then replaces the
    // client's in the header query.
    if (l.propriedadeRural) propriedade = Propriedade(l, owner, janela);
    auto cabecalho =
        CabecalhoCliente(owner, janela, nota,
                         {.programa = l.pagina.programa,
                          .transportadoraDaJanela = l.transportadoraDaJanela,
                          .propriedade = propriedade ? &propriedade->endereco : nullptr});
    auto itens = ConsultaNota(owner, SqlItens(l), nota);

    ConfiguraPagina(l.pagina, printer);
    printer->Abrir();
    try {
        // A cancelled set-up, after the report has opened, throws Abort, and the catch abandons
        // the report.
        if (l.setupAposAbrir && !printer->Setup()) rtl::Abort();
        AbreNota({cabecalho.get(), itens.get()});
        // No client, or no carrier where the form needs one: nothing to
        // number or print.
        if (cabecalho->IsEmpty()) {
            printer->Abortar();
            return;
        }
        db::TQuery& c = *cabecalho;
        Impressao p{owner, printer, nota};
        p.cabecalho = &c;
        p.itens = itens.get();
        double numero = c.FieldByName("NOTA_ENTRADA")->AsFloat();
        // A null USO_INTERNO means the note has no number yet; otherwise NOTA_ENTRADA is printed
        // as it stands.
        if (c.FieldByName("USO_INTERNO")->IsNull()) {
            numero = NumeraNotaEntrada(janela, owner,
                                       {.programa = l.pagina.programa,
                                        .empresa = c.FieldByName("CODIGO_EMPRESA")->AsFloat(),
                                        .nota = c.FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat(),
                                        .propriedade = propriedade ? propriedade->id : 0});
            // The note as it stands after the wait for the numbering.
            c.Close();
            // Both queries are reopened so that they read the note after numbering. An empty
            // header afterwards means the note's row no longer matches, and NotaExcluida is
            // called.
            itens->Close();
            AbreNota({&c, itens.get()});
            if (c.IsEmpty()) NotaExcluida();
        }
        TPaginas{l, p, TextoNumeroNota(numero), propriedade.has_value()}.Itens(*itens);
        // The last-page fields come from the header row and print after all the items, on the page
        // the items ended on.
        for (const TCampoNota& campo : l.ultimaPagina) p.Imp({campo.linha, campo.coluna}, Formata(c, campo));
        p.Imp(l.numeroRodape, TextoNumeroNota(numero));
        printer->Fechar();
    } catch (...) {
        // The report is abandoned only if it is still open, and the exception is rethrown to the
        // caller.
        if (printer->Aberto()) printer->Abortar();
        throw;
    }
}

}  // namespace printing
