// The product list loaded whole, as the dynamic filters load it, over 10,000
// products, next to a bare libpq loop reading the same translated statement
// in the same run.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <map>

#include "platform/db/postgres/translate.h"
#include "platform/ui/application.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "tests/support/testdb.h"

namespace {

constexpr int kProdutos = 10000;

// 10,000 products of company 1 with their lookups, a GTIN row each and
// every twentieth one blocked.
testsupport::TestDatabase& Registro() {
    static bool feito = false;
    auto& db = testsupport::TestDatabase::Get();
    if (!feito) {
        feito = true;
        const std::string n = std::to_string(kProdutos);
        db.Exec(
            "INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) VALUES (1);"
            "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao) VALUES (upper(session_user), 'BENCH', 1)"
            " ON CONFLICT (usuario) DO NOTHING;"
            "INSERT INTO torel_ven.permissao_produto VALUES (upper(session_user), 1, 1) ON CONFLICT DO NOTHING;"
            "INSERT INTO torel_mat.familia SELECT g, 'FAMÍLIA ' || g FROM generate_series(1, 20) g;"
            "INSERT INTO torel_mat.grupo SELECT f, g, 'GRUPO ' || g, 1 FROM generate_series(1, 20) f, generate_series(1, 10) g;"
            "INSERT INTO torel_mat.identificacao VALUES (1, 'PRODUTO ACABADO');"
            "INSERT INTO torel_mat.marca VALUES (1, 'SERRA DO CEDRO');"
            "INSERT INTO torel_mat.almoxarifado VALUES (1, 'CÂMARA DE RESFRIADOS'), (2, 'CONGELADOS');"
            "INSERT INTO torel_ven.linha VALUES (1, 10, 'LINHA BOVINA');"
            "INSERT INTO torel_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm, "
            "descricao) VALUES (90, '0201', '02013000', 'CARNES DE BOVINO');"
            "INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material)"
            " SELECT 100000 + g, 'CORTE BOVINO NÚMERO ' || g, 'KG', 'P' FROM generate_series(1, " + n + ") g;"
            "INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material,"
            " descricao, codigo_unidade_medida, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca,"
            " codigo_almoxarifado, id_classificacao_fiscal, sequencial_linha, dias_validade, peso_bruto, peso_liquido,"
            " codigo_barra, id_produto_ean, tipo, data_criacao, usuario_criacao)"
            " SELECT g, 1, (100000 + g)::text, 100000 + g, 'CORTE BOVINO NÚMERO ' || g, 'KG', 1 + g % 20, 1 + g % 10,"
            " 1, 1, 1 + g % 2, 90, 1, 30, 1.02, 1, (7890000000000 + g)::text, g, 'P',"
            " timestamp '2024-01-01' + g * interval '1 hour', 'MARINA.COSTA' FROM generate_series(1, " + n + ") g;"
            "INSERT INTO torel_ven.produto_ean SELECT g, g, '13', (7890000000000 + g)::text"
            " FROM generate_series(1, " + n + ") g;"
            "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data,"
            " tipo, situacao_aprovacao) SELECT g, 100000 + g, timestamp '2025-01-01', 'B', 'A'"
            " FROM generate_series(20, " + n + ", 20) g;"
            "ANALYZE");
    }
    return db;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_QProdutoWhole(benchmark::State& state) {
    Registro();
    testsupport::TestConnection conn;
    rtl::TComponent dono;
    auto* janela = ui::CreateForm<products::TF_Produtos>(&dono);
    janela->Show();
    janela->ckbFiltrosDinamicos->SetChecked(true);
    double bytesPerRow = 0;
    for (auto _ : state) {
        janela->Q_Produto->Close();
        const size_t before = HeapInUse();
        janela->btnLocalizarClick(janela);
        bytesPerRow = double(HeapInUse() - before) / kProdutos;
        if (janela->Q_Produto->RecordCount() != kProdutos) state.SkipWithError("not every product was read");
    }
    state.counters["heap_bytes_per_row"] = bytesPerRow;
    state.counters["columns"] = janela->Q_Produto->FieldCount();
    state.SetItemsProcessed(state.iterations() * kProdutos);
    janela->Free();
}

void BM_BareLibpqSameStatement(benchmark::State& state) {
    auto& db = Registro();
    // The list's statement as the driver sends it, with the list's values.
    rtl::TComponent dono;
    testsupport::TestConnection conn;
    auto* janela = ui::CreateForm<products::TF_Produtos>(&dono);
    const auto traducao = db::postgres::Translate(janela->SQLProduto);
    janela->Free();
    const std::map<std::string, std::string> valores = {
        {"ATIVO", "T"}, {"UTILIZA_WORKFLOW", "0"}, {"SITUACAO_APROVACAO_HISTORICO", "A"}};
    std::vector<const char*> binds;
    for (const std::string& nome : traducao->binds) binds.push_back(valores.at(rtl::UpperCase(nome)).c_str());

    // The session as the driver opens it.
    const char* keys[] = {"dbname", "options", nullptr};
    const char* values[] = {db.Name().c_str(), "-c search_path=oracle,public,pg_catalog -c DateStyle=ISO,DMY", nullptr};
    PGconn* pg = PQconnectdbParams(keys, values, 0);
    double bytesPerRow = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        PGresult* r = PQexecParams(pg, traducao->text.c_str(), int(binds.size()), nullptr, binds.data(), nullptr,
                                   nullptr, 0);
        bytesPerRow = double(HeapInUse() - before) / kProdutos;
        const int rows = PQntuples(r), cols = PQnfields(r);
        if (rows != kProdutos) state.SkipWithError(PQresultErrorMessage(r));
        size_t total = 0;
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < cols; ++c)
                if (!PQgetisnull(r, row, c)) total += size_t(*PQgetvalue(r, row, c));
        benchmark::DoNotOptimize(total);
        PQclear(r);
    }
    PQfinish(pg);
    state.counters["heap_bytes_per_row"] = bytesPerRow;
    state.SetItemsProcessed(state.iterations() * kProdutos);
}

}  // namespace

BENCHMARK(BM_BareLibpqSameStatement)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_QProdutoWhole)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

BENCHMARK_MAIN();
