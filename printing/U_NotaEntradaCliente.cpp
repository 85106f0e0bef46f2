/*
 * Builds and prints an entry note for the client shown on the entry-note window. CabecalhoCliente
 * assembles the header statement line by line, taking the address columns either from the client's
 * entity or from a rural property bound as texts, and joining the carrier from the note or from
 * the window. It then binds the window's client and carrier. ImprimeNotaEntradaCliente opens the
 * header and item queries and the report. Corpo prints the header fields, then Itens prints one
 * item a line, then the observations, totals, carrier and stub. An empty header abandons the
 * report; otherwise the note is marked through FechaRelatorio's callback.
 */
#include "printing/U_NotaEntradaCliente.h"

#include "platform/ui/dialogs.h"
#include "printing/U_FuncoesTexto.h"

namespace printing {

namespace {

// The client's address columns: the rural property's, bound as texts, or
// the client's own, whose state registration, postal code and state a
// client abroad ("EX") has none of.
std::vector<String> EnderecoCliente(const TConsultaCliente& c) {
    // Bind parameters here carry the same column names as the client's own address, so Corpo and
    // the numbered form read the same names either way. CabecalhoCliente binds these after the
    // statement is built. CNPJ_PROPRIEDADE exists only in this branch.
    if (c.propriedade)
        return {"       :ENDERECO_CLIENTE ENDERECO_CLIENTE, :BAIRRO_CLIENTE BAIRRO_CLIENTE,",
                "       :INSCRICAO_ESTADUAL_CLIENTE IE_CLIENTE, :CNPJ_PROPRIEDADE CNPJ_PROPRIEDADE,",
                "       :CIDADE_CLIENTE CIDADE_CLIENTE, :CEP_CLIENTE CEP_CLIENTE, :UF_CLIENTE UF_CLIENTE,"};
    // The client's own address comes from ENTIDADE E. DECODE turns the registration, postal code
    // and state into null when UF is 'EX'.
    return {"       E.ENDERECO ||' '|| E.NUMERO ENDERECO_CLIENTE, E.BAIRRO BAIRRO_CLIENTE, E.CIDADE CIDADE_CLIENTE,",
            "       DECODE(E.UF, 'EX', NULL, E.RG_INSCRICAO) IE_CLIENTE,",
            "       DECODE(E.UF, 'EX', NULL, E.CEP) CEP_CLIENTE, DECODE(E.UF, 'EX', NULL, E.UF) UF_CLIENTE,"};
}

String Texto(db::TQuery& q, const char* campo) { return q.FieldByName(campo)->AsString(); }
double Numero(db::TQuery& q, const char* campo) { return q.FieldByName(campo)->AsFloat(); }

// A width of zero or less keeps the whole text, and larguraCliente and larguraEndereco default to
// 0. For example, "ABCDEF" with width 3 gives "ABC".
String Primeiros(const String& texto, int largura) { return largura > 0 ? rtl::Copy(texto, 1, largura) : texto; }

// Only the select columns are given here; the rest of the statement comes from
// SqlItensComClassificacao. DESCRICAO is the item's own details when they are present, otherwise
// the material's name.
std::vector<String> SqlItens(const String& programa) {
    return SqlItensComClassificacao({
        Comando("SELECT", programa) + " I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
        "       I.VALOR_TOTAL, I.CODIGO_MATERIAL, NVL(I.DETALHES, M.NOME) DESCRICAO, C.CODIGO_NCM,",
        "       I.CODIGO_SITUACAO_TRIBUTARIA, 0 DESCONTO, I.ICMS ALIQUOTA_ICMS, C.CODIGO_CLASSIFICACAO",
    });
}

// The number of the window's row, null as null.
void ParametroDaJanela(db::TQuery& q, const char* parametro, TJanelaNotaEntrada& janela, const char* campo) {
    // This reads the window dataset's current row, so the window must already be on the note. A
    // null value clears the parameter, and in SQL a comparison with null matches nothing, so a
    // null client leaves the CLIENTE join empty.
    db::TField* f = janela.NotaEntrada().FieldByName(campo);
    if (f->IsNull())
        q.ParamByName(parametro)->Clear();
    else
        q.ParamByName(parametro)->SetAsFloat(f->AsFloat());
}

// MessageDlg shows the message first, then Abort throws. The exception reaches the catch in
// ImprimeNotaEntradaCliente, which abandons the open report.
[[noreturn]] void Recusa() {
    ui::MessageDlg("A nota possui mais itens que o permitido!", ui::mtInformation, {ui::mbOK}, 0);
    rtl::Abort();
}

using Impressao = TLayoutNotaEntrada::TImpressao;

void Itens(const TLayoutNotaCliente& l, const Impressao& p, db::TQuery& itens, int& linha) {
    const auto& c = l.itens;
    auto imp = [&](int coluna, const String& texto) { p.Imp({linha, coluna, l.estiloItens}, texto); };
    int contagem = 0;
    linha = l.primeiraLinhaItem;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // The code is right-aligned in 5 columns, so "42" prints as three blanks and then "42". A
        // longer code prints whole.
        imp(c.codigo, PreencheEsquerda(Texto(itens, "CODIGO_MATERIAL"), 5));
        imp(c.descricao, rtl::Copy(Texto(itens, "DESCRICAO"), 1, 28));
        imp(c.classificacao, rtl::Copy(Texto(itens, "CODIGO_CLASSIFICACAO"), 1, 4));
        imp(c.situacao, Texto(itens, "CODIGO_SITUACAO_TRIBUTARIA"));
        imp(c.unidade, Texto(itens, "UNIDADE_ENTRADA"));
        // A zero or negative quantity, price, total or rate leaves its column blank.
        if (double v = Numero(itens, "QUANTIDADE_UND"); v > 0)
            imp(c.quantidade, PreencheEsquerda(rtl::FormatFloat("#,##0.00", v), 10));
        if (double v = Numero(itens, "VALOR_UNITARIO"); v > 0) imp(c.unitario, PreencheEsquerda(FormataValor(v), 7));
        if (double v = Numero(itens, "VALOR_TOTAL"); v > 0) imp(c.total, PreencheEsquerda(FormataValor(v), 10));
        if (double v = Numero(itens, "ALIQUOTA_ICMS"); v > 0) imp(c.aliquota, rtl::FormatFloat("#0", v));
        ++linha;
        ++contagem;
    }
    // The count is checked only after every item has gone to the printer. A note over the limit
    // therefore sends its items first, and then the refusal throws.
    if (contagem > l.limite) Recusa();
}

void Corpo(const TLayoutNotaCliente& l, const Impressao& p, db::TQuery& c, db::TQuery& itens) {
    auto imp = [&](const TPosicao& pos, const String& texto) { p.Imp(pos, texto); };
    imp(l.marca, "XX");
    imp(l.numero, FormataNumeroNota(Numero(c, "NOTA_ENTRADA")));
    imp(l.natureza, rtl::Copy(Texto(c, "DESCRICAO_NATUREZA_OPERACAO"), 1, 40));
    imp(l.codigoNatureza, Texto(c, "CODIGO_NATUREZA_OPERACAO"));
    imp(l.cliente, Primeiros(Texto(c, "RAZAO_SOCIAL_CLIENTE"), l.larguraCliente));
    imp(l.documento, MascaraDocumento(Texto(c, "CGC_CLIENTE")));
    imp(l.emissao, Texto(c, "DATA_EMISSAO"));
    imp(l.endereco, Primeiros(Texto(c, "ENDERECO_CLIENTE"), l.larguraEndereco));
    imp(l.bairro, Texto(c, "BAIRRO_CLIENTE"));
    imp(l.cep, Texto(c, "CEP_CLIENTE"));
    imp(l.entrada, Texto(c, "DATA_ENTRADA"));
    imp(l.cidade, Texto(c, "CIDADE_CLIENTE"));
    imp(l.fone, Texto(c, "FONE_CLIENTE"));
    imp(l.uf, Texto(c, "UF_CLIENTE"));
    imp(l.ie, Texto(c, "IE_CLIENTE"));

    // Itens resets linha, so the 0 here is never used as a print line.
    int linha = 0;
    Itens(l, p, itens, linha);
    // The observations as stored, a line each, right below the last item;
    // what does not fit above the totals is left out.
    rtl::TStringList observacoes;
    observacoes.SetText(Texto(c, "OBSERVACOES_CORPO"));
    for (int i = 0; i < observacoes.Count() && linha < l.baseIcms.linha; ++i, ++linha)
        imp({linha, l.colunaObservacoes}, observacoes[i]);

    imp(l.baseIcms, FormataValor(Numero(c, "BASE_ICMS")));
    imp(l.valorIcms, FormataValor(Numero(c, "VALOR_ICMS")));
    imp(l.totalProdutos, FormataMoeda(Numero(c, "TOTAL_PRODUTOS")));
    imp(l.frete, FormataValor(Numero(c, "FRETE")));
    // This position always prints the literal "0,00", whatever the note holds.
    imp(l.zero, "0,00");
    imp(l.ipi, FormataValor(Numero(c, "VALOR_IPI")));
    imp(l.totalNota, FormataMoeda(Numero(c, "VALOR_TOTAL")));

    imp(l.transportadora, Texto(c, "RAZAO_SOCIAL_TRANSPORTADORA"));
    imp(l.tipoFrete, Texto(c, "TIPO_FRETE"));
    imp(l.documentoTransportadora, MascaraDocumento(Texto(c, "CGC_TRANSPORTADORA")));
    imp(l.enderecoTransportadora, Texto(c, "ENDERECO_TRANSPORTADORA"));
    imp(l.cidadeTransportadora, Texto(c, "CIDADE_TRANSPORTADORA"));
    imp(l.ufTransportadora, Texto(c, "UF_TRANSPORTADORA"));
    imp(l.ieTransportadora, Texto(c, "IE_TRANSPORTADORA"));

    imp(l.volumes, Texto(c, "QUANTIDADE_VOLUMES"));
    imp(l.especieVolumes, Texto(c, "ESPECIE_VOLUMES"));
    imp(l.pesoBruto, FormataMoeda(Numero(c, "PESO_BRUTO")));
    imp(l.pesoLiquido, FormataMoeda(Numero(c, "PESO_LIQUIDO")));
    // The stub repeats the note number that is printed at the top.
    imp(l.canhotoNumero, FormataNumeroNota(Numero(c, "NOTA_ENTRADA")));
}

}  // namespace

// Worked example: "12" with width 5 gives three blanks and then "12".
String PreencheEsquerda(const String& texto, int largura) {
    return ReplicaCaractere(" ", largura - rtl::Length(texto)) + texto;
}

std::unique_ptr<db::TQuery> CabecalhoCliente(rtl::TComponent* owner, TJanelaNotaEntrada& janela, double nota,
                                             const TConsultaCliente& c) {
    // Every column line ends with a comma except the one for VALOR_IPI, which comes just before
    // FROM. Any new column line must therefore go before that one. With documentoSoDigitos,
    // TRANSLATE drops '.', '-' and '/', because they have no counterpart in its target list.
    std::vector<String> s = {
        Comando("SELECT", c.programa) + " NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA.NOTA_ENTRADA,",
        "       NOTA_ENTRADA.CODIGO_FORNECEDOR, NOTA_ENTRADA.CODIGO_EMPRESA, NOTA_ENTRADA.ESPECIE, NOTA_ENTRADA.SERIE,",
        "       NOTA_ENTRADA.DATA_ENTRADA, NOTA_ENTRADA.DATA_EMISSAO, NOTA_ENTRADA.TOTAL_PRODUTOS,",
        "       NOTA_ENTRADA.VALOR_TOTAL, NOTA_ENTRADA.OBSERVACOES OBSERVACOES_CORPO,",
        "       NOTA_ENTRADA.OBSERVACOES OBSERVACAO_NOTA, NOTA_ENTRADA.DESCONTOS DESCONTO, NOTA_ENTRADA.FRETE,",
        "       NOTA_ENTRADA.DESPESAS_ACESSORIAS, NOTA_ENTRADA.USO_INTERNO, NOTA_ENTRADA.ESPECIE_VOLUMES,",
        "       NOTA_ENTRADA.PESO_BRUTO, NOTA_ENTRADA.PESO_LIQUIDO,",
        "       (SELECT SUM(V.QUANTIDADE_UND) FROM TOREL_MAT.ITEM_ENTRADA V",
        "         WHERE V.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) QUANTIDADE_VOLUMES,",
        "       NVL(TRANSPORTADORA.RAZAO_SOCIAL, 'O Mesmo') RAZAO_SOCIAL_TRANSPORTADORA,",
        "       TRANSPORTADORA.UF UF_TRANSPORTADORA, TRANSPORTADORA.CGC CGC_TRANSPORTADORA,",
        "       TRANSPORTADORA.ENDERECO ||' '|| TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
        "       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA, TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
        "       TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA, '2' TIPO_FRETE,",
        "       CLIENTE.CODIGO_CLIENTE, E.NOME RAZAO_SOCIAL_CLIENTE, E.TIPO_ENTIDADE TIPO_PESSOA,",
        c.documentoSoDigitos ? "       TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_CLIENTE, E.FONE FONE_CLIENTE,"
                             : "       E.CPF_CNPJ CGC_CLIENTE, E.FONE FONE_CLIENTE,",
    };
    // The address columns sit between the client columns and the tax columns; each of their lines
    // ends with a comma.
    for (const String& l : EnderecoCliente(c)) s.push_back(l);
    for (const char* l : {
             "       TOREL_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
             "       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
             "       TOREL_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS,",
             "       TOREL_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,",
             "       TOREL_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,",
             "       TOREL_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI",
             "  FROM TOREL_MAT.NOTA_ENTRADA",
             "  JOIN TOREL_FIN.CLIENTE ON CLIENTE.CODIGO_CLIENTE = :CODIGO_CLIENTE",
             "  JOIN TOREL_VEN.ENTIDADE E ON E.ID_ENTIDADE = CLIENTE.ID_ENTIDADE",
         })
        s.push_back(l);
    // This is an inner join on the note's carrier, or the window's carrier when the note has none.
    // If both are null, the header has no row. The other branch keeps the row, and NVL then prints
    // "O Mesmo" as the carrier's name.
    if (c.transportadoraDaJanela) {
        s.push_back("  JOIN TOREL_VEN.TRANSPORTADORA ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA =");
        s.push_back("       NVL(NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA, :TRANSPORTADORA)");
    } else {
        s.push_back("  LEFT JOIN TOREL_VEN.TRANSPORTADORA");
        s.push_back("    ON TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA");
    }
    // The nature's description comes from a left join through NATUREZA_DEVOLUCAO, while
    // CODIGO_NATUREZA_OPERACAO comes from F_NATUREZA_OPERACAO. If no nature matches, the
    // description is null but the code can still print.
    for (const char* l : {
             "  LEFT JOIN TOREL_MAT.NATUREZA_OPERACAO",
             "    ON NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO = "
             "TOREL_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
             " WHERE NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         })
        s.push_back(l);

    // The remaining parameters are bound below, before the callers open the query with AbreNota.
    auto q = ConsultaNota(owner, s, nota);
    // A row without a client gives no client and so no header row.
    ParametroDaJanela(*q, "CODIGO_CLIENTE", janela, "codigo_cliente");
    // :TRANSPORTADORA exists only in the inner-join branch, so it is bound only when that branch
    // was built.
    if (c.transportadoraDaJanela) ParametroDaJanela(*q, "TRANSPORTADORA", janela, "sequencial_transportadora");
    // Each parameter name matches a placeholder in the property branch of EnderecoCliente, and
    // each is bound with its text as stored.
    if (const TEnderecoPropriedade* p = c.propriedade) {
        for (const auto& [nome, valor] : {std::pair{"ENDERECO_CLIENTE", &p->endereco},
                                          std::pair{"BAIRRO_CLIENTE", &p->bairro},
                                          std::pair{"INSCRICAO_ESTADUAL_CLIENTE", &p->inscricao},
                                          std::pair{"CNPJ_PROPRIEDADE", &p->cnpj},
                                          std::pair{"CIDADE_CLIENTE", &p->cidade}, std::pair{"CEP_CLIENTE", &p->cep},
                                          std::pair{"UF_CLIENTE", &p->uf}})
            q->ParamByName(nome)->SetAsString(*valor);
    }
    return q;
}

void ImprimeNotaEntradaCliente(const TLayoutNotaCliente& l, rtl::TComponent* owner, charprint::TRDprint* printer,
                               double nota) {
    // An owner that is not the window throws here, before any query is built.
    TJanelaNotaEntrada& janela = JanelaNotaEntrada(owner);
    auto cabecalho =
        CabecalhoCliente(owner, janela, nota,
                         {.programa = l.pagina.programa, .transportadoraDaJanela = true, .documentoSoDigitos = true});
    auto itens = ConsultaNota(owner, SqlItens(l.pagina.programa), nota);
    AbreNota({cabecalho.get(), itens.get()});

    ConfiguraPagina(l.pagina, printer);
    // Preview is switched on here and is not switched back afterwards.
    printer->OpcoesPreview.Preview = true;
    printer->Abrir();
    try {
        // No client or no carrier: nothing to print, the note not marked.
        if (cabecalho->IsEmpty()) {
            // An empty header abandons the opened report and returns without marking the note.
            printer->Abortar();
            return;
        }
        // An item refusal thrown inside Corpo skips the page break and the marking that follow.
        Corpo(l, Impressao{owner, printer, nota}, *cabecalho, *itens);
        printer->NovaPagina();
        // The note is marked only through this callback of FechaRelatorio, after the page has been
        // completed.
        FechaRelatorio(printer, true, [&] { MarcaImpressa(l.pagina, nota); });
    } catch (...) {
        // The report is abandoned only if it is still open, and the exception is rethrown so the
        // caller sees it, including the abort from Recusa.
        if (printer->Aberto()) printer->Abortar();
        throw;
    }
}

}  // namespace printing
