-- The kinds of conservation of the demo products.
INSERT INTO torel_ven.tipo_conservacao (id_tipo_conservacao, descricao) VALUES
  (1, 'RESFRIADO'), (2, 'CONGELADO'), (3, 'TEMPERATURA AMBIENTE')
ON CONFLICT (id_tipo_conservacao) DO NOTHING;
