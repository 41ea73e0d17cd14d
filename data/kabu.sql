-- The database as delivered: the stock master, the industries and the empty
-- trade table. The program adds its own tables at its first start.
BEGIN;
CREATE TABLE Gyousyu (
  GyouID INTEGER NOT NULL,
  GyouNam TEXT CHECK (length(GyouNam) <= 50)
);
CREATE UNIQUE INDEX Gyousyu_PK ON Gyousyu (GyouID);
CREATE TABLE COMPANY (
  SCODE TEXT NOT NULL CHECK (length(SCODE) <= 5),
  NAME TEXT CHECK (length(NAME) <= 50),
  GYOUID INTEGER,
  TOKYO INTEGER CHECK (TOKYO IN (0, 1)),
  OSAKA INTEGER CHECK (OSAKA IN (0, 1)),
  NAGOYA INTEGER CHECK (NAGOYA IN (0, 1)),
  SAPPORO INTEGER CHECK (SAPPORO IN (0, 1)),
  NIIGATA INTEGER CHECK (NIIGATA IN (0, 1)),
  KYOTO INTEGER CHECK (KYOTO IN (0, 1)),
  HIROSHIMA INTEGER CHECK (HIROSHIMA IN (0, 1)),
  FUKUOKA INTEGER CHECK (FUKUOKA IN (0, 1)),
  ONE INTEGER CHECK (ONE IN (0, 1)),
  TWO INTEGER CHECK (TWO IN (0, 1)),
  NEWTWO INTEGER CHECK (NEWTWO IN (0, 1)),
  TENTO INTEGER CHECK (TENTO IN (0, 1)),
  DOW225 INTEGER CHECK (DOW225 IN (0, 1)),
  DOW300 INTEGER CHECK (DOW300 IN (0, 1)),
  DOW500 INTEGER CHECK (DOW500 IN (0, 1))
);
CREATE UNIQUE INDEX COMPANY_PK ON COMPANY (SCODE);
CREATE TABLE URL (
  SCODE TEXT NOT NULL CHECK (length(SCODE) <= 5),
  NAME TEXT CHECK (length(NAME) <= 50),
  URL1 TEXT CHECK (length(URL1) <= 255),
  URL2 TEXT CHECK (length(URL2) <= 255),
  CHACE INTEGER CHECK (CHACE IN (0, 1))
);
CREATE UNIQUE INDEX URL_PK ON URL (SCODE);
CREATE TABLE TARGET (
  SCODE TEXT NOT NULL CHECK (length(SCODE) <= 5),
  HEIGHT INTEGER CHECK (HEIGHT BETWEEN -2147483648 AND 2147483647),
  LOW INTEGER CHECK (LOW BETWEEN -2147483648 AND 2147483647)
);
CREATE UNIQUE INDEX TARGET_PK ON TARGET (SCODE);
CREATE TABLE MYSTOCK (
  SCODE TEXT NOT NULL CHECK (length(SCODE) <= 5),
  ORDERCOUNT INTEGER NOT NULL CHECK (ORDERCOUNT BETWEEN -2147483648 AND 2147483647),
  KYMD TEXT CHECK (length(KYMD) <= 10),
  UYMD TEXT CHECK (length(UYMD) <= 10),
  URIKAI INTEGER CHECK (URIKAI BETWEEN -32768 AND 32767),
  KAINE INTEGER CHECK (KAINE BETWEEN -2147483648 AND 2147483647),
  URINE INTEGER CHECK (URINE BETWEEN -2147483648 AND 2147483647),
  "ORDER" INTEGER CHECK ("ORDER" BETWEEN -32768 AND 32767),
  SASHI INTEGER CHECK (SASHI BETWEEN -2147483648 AND 2147483647),
  MANY INTEGER CHECK (MANY BETWEEN -2147483648 AND 2147483647),
  KHIYOU INTEGER CHECK (KHIYOU BETWEEN -2147483648 AND 2147483647),
  UHIYOU INTEGER CHECK (UHIYOU BETWEEN -2147483648 AND 2147483647),
  KTESUURYOU INTEGER CHECK (KTESUURYOU BETWEEN -2147483648 AND 2147483647),
  UTESUURYOU INTEGER CHECK (UTESUURYOU BETWEEN -2147483648 AND 2147483647),
  TAXSELECT INTEGER CHECK (TAXSELECT BETWEEN -32768 AND 32767),
  TAXYUUKA INTEGER CHECK (TAXYUUKA BETWEEN -2147483648 AND 2147483647),
  TAXMARKET INTEGER CHECK (TAXMARKET BETWEEN -2147483648 AND 2147483647),
  TARGET INTEGER CHECK (TARGET BETWEEN -2147483648 AND 2147483647),
  SONEKI INTEGER CHECK (SONEKI BETWEEN -2147483648 AND 2147483647),
  NENRI REAL,
  RIEKIRITSU REAL
);
CREATE UNIQUE INDEX MYSTOCK_PK ON MYSTOCK (SCODE, ORDERCOUNT);

INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (1, '水産・農林業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (2, '鉱業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (3, '建設業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (4, '食料品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (5, '繊維製品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (6, 'パルプ・紙');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (7, '化学・医薬品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (8, '石油・石炭製品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (9, 'ゴム製品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (10, 'ガラス・土石製品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (11, '鉄鋼');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (12, '非鉄金属');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (13, '金属製品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (14, '機械');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (15, '電気機器');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (16, '輸送用機器');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (17, '精密機器');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (18, 'その他製品');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (19, '卸売・小売業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (20, '銀行・証券・保険・その他金融');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (21, '不動産業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (22, '陸運業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (23, '海運業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (24, '空運業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (25, '倉庫・運輸関連業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (26, '通信業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (27, '電気・ガス業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (28, 'サービス業');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (29, '整理銘柄');
INSERT INTO Gyousyu (GyouID, GyouNam) VALUES (30, '外国株');
INSERT INTO COMPANY VALUES ('1332', 'ニッスイ', 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('1332', 'ニッスイ', 'http://quote.yahoo.co.jp/quotes?symbols=1332.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('1605', 'ＩＮＰＥＸ', 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('1605', 'ＩＮＰＥＸ', 'http://quote.yahoo.co.jp/quotes?symbols=1605.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('1801', '大成建設', 3, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('1801', '大成建設', 'http://quote.yahoo.co.jp/quotes?symbols=1801.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('1925', '大和ハウス工業', 3, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('1925', '大和ハウス工業', 'http://quote.yahoo.co.jp/quotes?symbols=1925.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('2502', 'アサヒグループホールディングス', 4, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('2502', 'アサヒグループホールディングス', 'http://quote.yahoo.co.jp/quotes?symbols=2502.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('2914', '日本たばこ産業', 4, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('2914', '日本たばこ産業', 'http://quote.yahoo.co.jp/quotes?symbols=2914.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('3382', 'セブン＆アイ・ホールディングス', 19, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('3382', 'セブン＆アイ・ホールディングス', 'http://quote.yahoo.co.jp/quotes?symbols=3382.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('3402', '東レ', 5, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('3402', '東レ', 'http://quote.yahoo.co.jp/quotes?symbols=3402.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('3861', '王子ホールディングス', 6, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('3861', '王子ホールディングス', 'http://quote.yahoo.co.jp/quotes?symbols=3861.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('4063', '信越化学工業', 7, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('4063', '信越化学工業', 'http://quote.yahoo.co.jp/quotes?symbols=4063.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('4452', '花王', 7, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('4452', '花王', 'http://quote.yahoo.co.jp/quotes?symbols=4452.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('4502', '武田薬品工業', 7, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('4502', '武田薬品工業', 'http://quote.yahoo.co.jp/quotes?symbols=4502.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('4661', 'オリエンタルランド', 28, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('4661', 'オリエンタルランド', 'http://quote.yahoo.co.jp/quotes?symbols=4661.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('5020', 'ＥＮＥＯＳホールディングス', 8, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('5020', 'ＥＮＥＯＳホールディングス', 'http://quote.yahoo.co.jp/quotes?symbols=5020.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('5108', 'ブリヂストン', 9, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('5108', 'ブリヂストン', 'http://quote.yahoo.co.jp/quotes?symbols=5108.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('5201', 'ＡＧＣ', 10, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('5201', 'ＡＧＣ', 'http://quote.yahoo.co.jp/quotes?symbols=5201.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('5401', '日本製鉄', 11, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('5401', '日本製鉄', 'http://quote.yahoo.co.jp/quotes?symbols=5401.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('5713', '住友金属鉱山', 12, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('5713', '住友金属鉱山', 'http://quote.yahoo.co.jp/quotes?symbols=5713.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('5938', 'ＬＩＸＩＬ', 13, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('5938', 'ＬＩＸＩＬ', 'http://quote.yahoo.co.jp/quotes?symbols=5938.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('6301', '小松製作所', 14, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('6301', '小松製作所', 'http://quote.yahoo.co.jp/quotes?symbols=6301.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('6367', 'ダイキン工業', 14, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('6367', 'ダイキン工業', 'http://quote.yahoo.co.jp/quotes?symbols=6367.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('6501', '日立製作所', 15, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('6501', '日立製作所', 'http://quote.yahoo.co.jp/quotes?symbols=6501.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('6758', 'ソニーグループ', 15, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('6758', 'ソニーグループ', 'http://quote.yahoo.co.jp/quotes?symbols=6758.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('6861', 'キーエンス', 15, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('6861', 'キーエンス', 'http://quote.yahoo.co.jp/quotes?symbols=6861.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('6954', 'ファナック', 15, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('6954', 'ファナック', 'http://quote.yahoo.co.jp/quotes?symbols=6954.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('7201', '日産自動車', 16, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('7201', '日産自動車', 'http://quote.yahoo.co.jp/quotes?symbols=7201.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('7203', 'トヨタ自動車', 16, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('7203', 'トヨタ自動車', 'http://quote.yahoo.co.jp/quotes?symbols=7203.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('7267', '本田技研工業', 16, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('7267', '本田技研工業', 'http://quote.yahoo.co.jp/quotes?symbols=7267.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('7733', 'オリンパス', 17, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('7733', 'オリンパス', 'http://quote.yahoo.co.jp/quotes?symbols=7733.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('7751', 'キヤノン', 15, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('7751', 'キヤノン', 'http://quote.yahoo.co.jp/quotes?symbols=7751.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('7974', '任天堂', 18, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('7974', '任天堂', 'http://quote.yahoo.co.jp/quotes?symbols=7974.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8031', '三井物産', 19, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8031', '三井物産', 'http://quote.yahoo.co.jp/quotes?symbols=8031.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8058', '三菱商事', 19, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8058', '三菱商事', 'http://quote.yahoo.co.jp/quotes?symbols=8058.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8306', '三菱ＵＦＪフィナンシャル・グループ', 20, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8306', '三菱ＵＦＪフィナンシャル・グループ', 'http://quote.yahoo.co.jp/quotes?symbols=8306.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8316', '三井住友フィナンシャルグループ', 20, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8316', '三井住友フィナンシャルグループ', 'http://quote.yahoo.co.jp/quotes?symbols=8316.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8411', 'みずほフィナンシャルグループ', 20, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8411', 'みずほフィナンシャルグループ', 'http://quote.yahoo.co.jp/quotes?symbols=8411.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8604', '野村ホールディングス', 20, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8604', '野村ホールディングス', 'http://quote.yahoo.co.jp/quotes?symbols=8604.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8766', '東京海上ホールディングス', 20, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8766', '東京海上ホールディングス', 'http://quote.yahoo.co.jp/quotes?symbols=8766.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8801', '三井不動産', 21, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8801', '三井不動産', 'http://quote.yahoo.co.jp/quotes?symbols=8801.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('8802', '三菱地所', 21, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('8802', '三菱地所', 'http://quote.yahoo.co.jp/quotes?symbols=8802.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9020', '東日本旅客鉄道', 22, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9020', '東日本旅客鉄道', 'http://quote.yahoo.co.jp/quotes?symbols=9020.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9022', '東海旅客鉄道', 22, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9022', '東海旅客鉄道', 'http://quote.yahoo.co.jp/quotes?symbols=9022.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9101', '日本郵船', 23, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9101', '日本郵船', 'http://quote.yahoo.co.jp/quotes?symbols=9101.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9201', '日本航空', 24, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9201', '日本航空', 'http://quote.yahoo.co.jp/quotes?symbols=9201.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9301', '三菱倉庫', 25, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9301', '三菱倉庫', 'http://quote.yahoo.co.jp/quotes?symbols=9301.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9432', 'ＮＴＴ', 26, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9432', 'ＮＴＴ', 'http://quote.yahoo.co.jp/quotes?symbols=9432.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9433', 'ＫＤＤＩ', 26, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9433', 'ＫＤＤＩ', 'http://quote.yahoo.co.jp/quotes?symbols=9433.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9501', '東京電力ホールディングス', 27, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9501', '東京電力ホールディングス', 'http://quote.yahoo.co.jp/quotes?symbols=9501.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9502', '中部電力', 27, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9502', '中部電力', 'http://quote.yahoo.co.jp/quotes?symbols=9502.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9531', '東京瓦斯', 27, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9531', '東京瓦斯', 'http://quote.yahoo.co.jp/quotes?symbols=9531.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9983', 'ファーストリテイリング', 19, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9983', 'ファーストリテイリング', 'http://quote.yahoo.co.jp/quotes?symbols=9983.T&detailed=3m', ' ', 0);
INSERT INTO COMPANY VALUES ('9984', 'ソフトバンクグループ', 26, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('9984', 'ソフトバンクグループ', 'http://quote.yahoo.co.jp/quotes?symbols=9984.T&detailed=3m', ' ', 0);
INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES ('0000', '日経平均', 'http://quote.yahoo.co.jp/quotes?symbols=998407.O&detailed=3m', ' ', 0);
COMMIT;
