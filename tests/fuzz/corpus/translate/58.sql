SELECT LEVEL, i.id, i.nome FROM tr.item i START WITH i.pai IS NULL -- raiz
CONNECT BY PRIOR i.id = i.pai ORDER SIBLINGS BY i.ordem