-- The demo nutrition lines numbered in their order; the demo GTIN rows
-- belong to the company of their product.

UPDATE torel_ven.tabela_nutricional t
   SET codigo = n.codigo
  FROM (SELECT id_tabela_nutricional,
               row_number() OVER (PARTITION BY sequencial_produto ORDER BY id_tabela_nutricional) codigo
          FROM torel_ven.tabela_nutricional) n
 WHERE n.id_tabela_nutricional = t.id_tabela_nutricional AND t.codigo IS NULL;

UPDATE torel_ven.produto_ean e
   SET codigo_empresa = p.codigo_empresa
  FROM torel_ven.produto p
 WHERE p.sequencial_produto = e.sequencial_produto AND e.codigo_empresa IS NULL;
