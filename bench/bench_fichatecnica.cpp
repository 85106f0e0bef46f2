// The print of a technical sheet with a large structure: 40 groups of 116
// materials, 4,680 nodes. The whole print (the tree built, its rows put in
// the work table, the items read back and laid out), in the same
// iterations as putting as many rows in the work table with one multi-row
// insert: the least the print can cost.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/pares.h"
#include "framework/U_TOREL.h"
#include "platform/db/query.h"
#include "products/sheets/U_FichaTecnica.h"
#include "products/sheets/U_FichaTecnicaArvore.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "tests/support/testdb.h"

namespace {

using rtl::String;

constexpr int kGrupos = 40, kMateriais = 116, kNos = kGrupos * (kMateriais + 1);

testsupport::TestDatabase& Estrutura() {
    static bool feito = false;
    auto& db = testsupport::TestDatabase::Get();
    if (!feito) {
        feito = true;
        const std::string m = std::to_string(kMateriais), g = std::to_string(kGrupos);
        db.Exec(
            "INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILO') ON CONFLICT DO NOTHING;"
            "INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida)"
            " SELECT 5000 + g, 'INSUMO ' || g, 'KG' FROM generate_series(1, " + m + ") g;"
            "INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao,"
            " codigo_unidade_medida, fator) VALUES (1, 1, 'P', 'MORTADELA', 'KG', 100);"
            // Group k is item k; material j of group k is item 1000 * k + j.
            "INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo, descricao,"
            " quantidade, consumo_real, tipo_consumo_previsto, tipo_consumo_real, sequencia)"
            " SELECT k, 1, 'G', 'GRUPO ' || k, 0, 0, 'F', 'F', k FROM generate_series(1, " + g + ") k;"
            "INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica,"
            " id_ficha_tecnica_item_pai, tipo, codigo_material, codigo_unidade_medida, quantidade, consumo_real,"
            " tipo_consumo_previsto, tipo_consumo_real, sequencia)"
            " SELECT 1000 * k + j, 1, k, 'M', 5000 + j, 'KG', 0.5, 0.48, 'F', 'F', j"
            " FROM generate_series(1, " + g + ") k, generate_series(1, " + m + ") j;"
            "ANALYZE");
    }
    return db;
}

// The same number of rows in one statement: a VALUES row per node, two
// bound values each.
std::unique_ptr<db::TQuery> UmComandoParaTodasAsLinhas() {
    String sql = "INSERT /*PRG#7206*/ INTO torel.clausula_in (chave, numero, caracter) VALUES ";
    for (int i = 0; i < kNos; ++i) {
        const String n = std::to_string(i);
        sql += (i ? ", " : "") + String("(2, :numero") + n + ", :caracter" + n + ")";
    }
    std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (int i = 0; i < kNos; ++i) {
        const String n = std::to_string(i);
        q->ParamByName("numero" + n)->SetAsFloat(i + 1);
        q->ParamByName("caracter" + n)->SetAsString("0001" + n);
    }
    return q;
}

// The print of sheet 1 as the list prints its ticked sheets, beside the
// rows of its nodes put in the work table in one statement.
void BM_ImpressaoEstruturaGrande(benchmark::State& state) {
    Estrutura();
    testsupport::TestConnection conn;
    rtl::TComponent dono;
    auto* lista = ui::CreateForm<products::TF_FichaTecnica>(&dono);
    auto insercao = UmComandoParaTodasAsLinhas();
    bench::Par par;
    size_t paginas = 0;
    for (auto _ : state) {
        par.Sujeito([&] {
            framework::LimpaClausulaIn(1);
            framework::InsereClausulaIn(1, rtl::Variant(1));
            lista->Q_Relatorio->Close();
            paginas = lista->ppReport1->Prepare().size();
            lista->Q_Relatorio->Close();
        });
        par.Pareado([&] {
            framework::LimpaClausulaIn(2);
            insercao->ExecSQL();
        });
    }
    if (lista->FichaTecnicaDetalhe->TreeList1->Items.Count() != kNos) state.SkipWithError("not every node was built");
    par.Relata(state, "impressao", "insercao", {2, 0});
    state.counters["pages"] = double(paginas);
    state.SetItemsProcessed(state.iterations() * kNos);
    lista->Free();
}

// The same rows as the print puts them now.
void BM_LinhasEmLotes(benchmark::State& state) {
    Estrutura();
    testsupport::TestConnection conn;
    std::vector<std::pair<double, String>> linhas;
    for (int i = 0; i < kNos; ++i) linhas.emplace_back(i + 1, "0001" + std::to_string(i));
    for (auto _ : state) {
        framework::LimpaClausulaIn(2);
        framework::InsereLinhasClausulaIn(2, linhas);
    }
    state.SetItemsProcessed(state.iterations() * kNos);
}

}  // namespace

BENCHMARK(BM_LinhasEmLotes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImpressaoEstruturaGrande)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
