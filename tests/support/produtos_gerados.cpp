/*
 * Fills the program's own database with a generated product registry of a chosen size, through the
 * administrator's session. A process-wide flag makes the fixed lookups (company settings, the
 * current user and their product permission, families, groups, identification, brand, warehouses,
 * line, fiscal class) go in on the first call only. Every call then empties the product tables and
 * builds materials, products, barcode rows and blocking history from generate_series. A later call
 * with another size therefore replaces the earlier set.
 */
#include "tests/support/produtos_gerados.h"

#include <string>

namespace testsupport {

void GeraProdutos(const TestDatabase& db, int quantos) {
    // The count is spliced as text into each generate_series bound. With 0 every series is empty,
    // so the tables end empty.
    const std::string n = std::to_string(quantos);
    // The lookups go in once per program's database; the products anew
    // whenever the size changes.
    static bool consultas = false;
    // The flag is set before the insert runs, so these rows are attempted once per process
    // whatever the outcome.
    if (!consultas) {
        consultas = true;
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
            "descricao) VALUES (90, '0201', '02013000', 'CARNES DE BOVINO');");
    }
    // History and products are deleted before the materials their codigo_material names. Each
    // family and group a product draws exists among the 20 × 10 pairs inserted above. For g = 25
    // the product gets material 100025, family 6, group 6 and warehouse 2. Blocking history takes
    // every twentieth g: with 100 products that is 20, 40, 60, 80 and 100, five rows; with fewer
    // than 20 there are none.
    db.Exec(
        "DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_ven.produto;"
        "DELETE FROM torel_ven.produto_ean; DELETE FROM torel_mat.material;"
        "INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material)"
        " SELECT 100000 + g, 'CORTE BOVINO NÚMERO ' || g, 'KG', 'P' FROM generate_series(1, " + n + ") g;"
        // Each table is analysed once filled, so that the server checks the
        // next one's references through the keys' indexes, not by reading
        // the whole table for every row.
        "ANALYZE torel_mat.material;"
        "INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material,"
        " descricao, codigo_unidade_medida, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca,"
        " codigo_almoxarifado, id_classificacao_fiscal, sequencial_linha, dias_validade, peso_bruto, peso_liquido,"
        " codigo_barra, id_produto_ean, tipo, data_criacao, usuario_criacao)"
        " SELECT g, 1, (100000 + g)::text, 100000 + g, 'CORTE BOVINO NÚMERO ' || g, 'KG', 1 + g % 20, 1 + g % 10,"
        " 1, 1, 1 + g % 2, 90, 1, 30, 1.02, 1, (7890000000000 + g)::text, g, 'P',"
        " timestamp '2024-01-01' + g * interval '1 hour', 'MARINA.COSTA' FROM generate_series(1, " + n + ") g;"
        "ANALYZE torel_ven.produto;"
        "INSERT INTO torel_ven.produto_ean SELECT g, g, '13', (7890000000000 + g)::text"
        " FROM generate_series(1, " + n + ") g;"
        "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data,"
        " tipo, situacao_aprovacao) SELECT g, 100000 + g, timestamp '2025-01-01', 'B', 'A'"
        " FROM generate_series(20, " + n + ", 20) g;"
        "ANALYZE");
}

}  // namespace testsupport
