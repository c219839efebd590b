/*
 * Holds the app's spoken words as a constant table, one row for each tag and one text for each of
 * twelve languages. A text carries no language code: its position in the row alone says which
 * language it is, so the language order and the rows must change together. Table hands out the
 * same vector at each call, and nothing here synthesizes or looks up a clip. The tags are plain
 * strings that have to match the app's names exactly, as the compiler cannot check them.
 */
#include "tools/content/SpokenWords.hpp"

namespace wobblo::content {

// English, Deutsch, Français, Español, Italiano, Português (Brasil), Nederlands, Polski, Türkçe,
// العربية, 简体中文, 日本語. Short, as a small child says them; the Japanese in kana, which the
// synthesizer reads more surely than kanji.
const std::vector<SpokenWords::Entry>& SpokenWords::Table() {
    // Built at the first call and kept until the program ends; C++ makes that first construction
    // safe between threads. Position picks the language, counting from 0: in the BucketTool row,
    // index 1 is "Farbeimer" and index 11 is "ぬりつぶし". Equal texts must therefore stay repeated:
    // HomeButton has "casa" at 3, 4 and 5 for Spanish, Italian and Portuguese, and ResetButton has
    // "alles weg" at 1 and 6 for German and Dutch. A thirteenth text does not compile, but a row
    // with too few does: std::array fills its end with null pointers, and a text left out midway
    // moves the later ones to the wrong language.
    static const std::vector<Entry> table = {
        // The tools.
        {"BrushTool", {"brush", "Pinsel", "pinceau", "pincel", "pennello", "pincel", "kwast", "pędzel", "fırça", "فرشاة", "画笔", "ふで"}},
        {"CrayonTool", {"crayon", "Wachsmalstift", "craie grasse", "cera", "pastello", "giz de cera", "krijtje", "kredka", "pastel boya", "قلم شمع", "蜡笔", "クレヨン"}},
        {"BucketTool", {"bucket", "Farbeimer", "pot de peinture", "cubo de pintura", "secchiello", "balde de tinta", "verfemmer", "wiaderko", "boya kovası", "دلو الألوان", "颜料桶", "ぬりつぶし"}},
        {"EraserTool", {"eraser", "Radiergummi", "gomme", "goma", "gomma", "borracha", "gum", "gumka", "silgi", "ممحاة", "橡皮", "けしゴム"}},
        {"TextureTool", {"texture", "Muster zum Malen", "texture", "textura", "trama", "textura", "structuur", "faktura", "doku", "ملمس", "纹理", "もよう ふで"}},
        {"PatternTool", {"pattern", "Muster", "motif", "patrón", "motivo", "estampa", "patroon", "wzorek", "desen", "نقش", "图案", "パターン"}},
        {"StampTool", {"stamp", "Stempel", "tampon", "sello", "timbro", "carimbo", "stempel", "pieczątka", "damga", "ختم", "印章", "スタンプ"}},
        // The buttons.
        {"HomeButton", {"home", "nach Hause", "maison", "casa", "casa", "casa", "naar huis", "dom", "ev", "البيت", "回家", "おうち"}},
        {"UndoButton", {"undo", "zurück", "annuler", "deshacer", "indietro", "desfazer", "terug", "cofnij", "geri al", "تراجع", "撤销", "もどす"}},
        {"RedoButton", {"redo", "wieder vor", "refaire", "rehacer", "rifai", "refazer", "opnieuw", "ponów", "yinele", "إعادة", "重做", "やりなおす"}},
        {"ResetButton", {"clear", "alles weg", "tout effacer", "borrar todo", "cancella tutto", "apagar tudo", "alles weg", "wyczyść", "temizle", "مسح الكل", "全部清除", "ぜんぶ けす"}},
        {"BrushSizeToggle", {"size", "Größe", "taille", "tamaño", "grandezza", "tamanho", "grootte", "rozmiar", "boyut", "الحجم", "大小", "おおきさ"}},
        {"PanToggle", {"move", "verschieben", "déplacer", "mover", "sposta", "mover", "verschuiven", "przesuń", "kaydır", "تحريك", "移动", "うごかす"}},
        {"ZoomToggle", {"zoom", "vergrößern", "zoom", "zoom", "zoom", "zoom", "inzoomen", "powiększ", "yakınlaştır", "تكبير", "放大", "ズーム"}},
        {"SaveToGalleryButton", {"save", "speichern", "enregistrer", "guardar", "salva", "salvar", "bewaren", "zapisz", "kaydet", "حفظ", "保存", "ほぞん"}},
        {"DoneButton", {"done", "fertig", "fini", "listo", "fatto", "pronto", "klaar", "gotowe", "bitti", "انتهيت", "完成", "できた"}},
        {"MyPicturesButton", {"my pictures", "meine Bilder", "mes dessins", "mis dibujos", "i miei disegni", "meus desenhos", "mijn tekeningen", "moje obrazki", "resimlerim", "رسوماتي", "我的画", "わたしの え"}},
        {"SettingsButton", {"grown-ups", "für Erwachsene", "pour les grands", "para mayores", "per i grandi", "para os adultos", "voor grote mensen", "dla dorosłych", "büyükler için", "للكبار", "家长", "おとなの ひと"}},
        // The filters of the menu.
        {"New", {"new", "neu", "nouveau", "nuevo", "nuovi", "novos", "nieuw", "nowe", "yeni", "جديد", "新的", "あたらしい"}},
        {"Free", {"free", "gratis", "gratuit", "gratis", "gratis", "grátis", "gratis", "za darmo", "ücretsiz", "مجاني", "免费", "むりょう"}},
        {"Favourites", {"favourites", "Lieblingsbilder", "mes préférés", "favoritos", "preferiti", "favoritos", "favorieten", "ulubione", "favoriler", "المفضلة", "最喜欢的", "おきにいり"}},
        {"Search", {"search", "suchen", "chercher", "buscar", "cerca", "procurar", "zoeken", "szukaj", "ara", "بحث", "搜索", "さがす"}},
        // The colour families of the swatches.
        {"ColourRed", {"red", "rot", "rouge", "rojo", "rosso", "vermelho", "rood", "czerwony", "kırmızı", "أحمر", "红色", "あか"}},
        {"ColourDarkRed", {"dark red", "dunkelrot", "rouge foncé", "rojo oscuro", "rosso scuro", "vermelho escuro", "donkerrood", "ciemnoczerwony", "koyu kırmızı", "أحمر غامق", "深红色", "こい あか"}},
        {"ColourPeach", {"peach", "pfirsich", "pêche", "melocotón", "pesca", "pêssego", "perzik", "brzoskwiniowy", "şeftali", "خوخي", "桃色", "ももいろ"}},
        {"ColourOrange", {"orange", "orange", "orange", "naranja", "arancione", "laranja", "oranje", "pomarańczowy", "turuncu", "برتقالي", "橙色", "オレンジ"}},
        {"ColourYellow", {"yellow", "gelb", "jaune", "amarillo", "giallo", "amarelo", "geel", "żółty", "sarı", "أصفر", "黄色", "きいろ"}},
        {"ColourLightGreen", {"light green", "hellgrün", "vert clair", "verde claro", "verde chiaro", "verde claro", "lichtgroen", "jasnozielony", "açık yeşil", "أخضر فاتح", "浅绿色", "きみどり"}},
        {"ColourGreen", {"green", "grün", "vert", "verde", "verde", "verde", "groen", "zielony", "yeşil", "أخضر", "绿色", "みどり"}},
        {"ColourOlive", {"olive green", "olivgrün", "vert olive", "verde oliva", "verde oliva", "verde-oliva", "olijfgroen", "oliwkowy", "zeytin yeşili", "زيتوني", "橄榄绿", "オリーブいろ"}},
        {"ColourTurquoise", {"turquoise", "türkis", "turquoise", "turquesa", "turchese", "turquesa", "turquoise", "turkusowy", "turkuaz", "فيروزي", "青绿色", "エメラルドいろ"}},
        {"ColourSkyBlue", {"sky blue", "himmelblau", "bleu ciel", "azul cielo", "azzurro", "azul-celeste", "hemelsblauw", "błękitny", "gök mavisi", "أزرق سماوي", "天蓝色", "みずいろ"}},
        {"ColourBlue", {"blue", "blau", "bleu", "azul", "blu", "azul", "blauw", "niebieski", "mavi", "أزرق", "蓝色", "あお"}},
        {"ColourDarkBlue", {"dark blue", "dunkelblau", "bleu foncé", "azul oscuro", "blu scuro", "azul-escuro", "donkerblauw", "granatowy", "lacivert", "أزرق غامق", "深蓝色", "こん いろ"}},
        {"ColourPurple", {"purple", "lila", "violet", "morado", "viola", "roxo", "paars", "fioletowy", "mor", "بنفسجي", "紫色", "むらさき"}},
        {"ColourLilac", {"lilac", "flieder", "lilas", "lila", "lilla", "lilás", "lila", "liliowy", "leylak", "ليلكي", "淡紫色", "うすむらさき"}},
        {"ColourPink", {"pink", "rosa", "rose", "rosa", "rosa", "rosa", "roze", "różowy", "pembe", "وردي", "粉红色", "ピンク"}},
        {"ColourBeige", {"sand", "sandfarben", "sable", "arena", "sabbia", "areia", "zandkleur", "piaskowy", "kum rengi", "رملي", "沙色", "すないろ"}},
        {"ColourBrown", {"brown", "braun", "marron", "marrón", "marrone", "marrom", "bruin", "brązowy", "kahverengi", "بني", "棕色", "ちゃいろ"}},
        {"ColourGrey", {"grey", "grau", "gris", "gris", "grigio", "cinza", "grijs", "szary", "gri", "رمادي", "灰色", "はいいろ"}},
        {"ColourBlack", {"black", "schwarz", "noir", "negro", "nero", "preto", "zwart", "czarny", "siyah", "أسود", "黑色", "くろ"}},
        {"ColourWhite", {"white", "weiß", "blanc", "blanco", "bianco", "branco", "wit", "biały", "beyaz", "أبيض", "白色", "しろ"}},
        // The parental gate's number words.
        {"Number1", {"one", "eins", "un", "uno", "uno", "um", "één", "jeden", "bir", "واحد", "一", "いち"}},
        {"Number2", {"two", "zwei", "deux", "dos", "due", "dois", "twee", "dwa", "iki", "اثنان", "二", "に"}},
        {"Number3", {"three", "drei", "trois", "tres", "tre", "três", "drie", "trzy", "üç", "ثلاثة", "三", "さん"}},
        {"Number4", {"four", "vier", "quatre", "cuatro", "quattro", "quatro", "vier", "cztery", "dört", "أربعة", "四", "よん"}},
        {"Number5", {"five", "fünf", "cinq", "cinco", "cinque", "cinco", "vijf", "pięć", "beş", "خمسة", "五", "ご"}},
        {"Number6", {"six", "sechs", "six", "seis", "sei", "seis", "zes", "sześć", "altı", "ستة", "六", "ろく"}},
        {"Number7", {"seven", "sieben", "sept", "siete", "sette", "sete", "zeven", "siedem", "yedi", "سبعة", "七", "なな"}},
        {"Number8", {"eight", "acht", "huit", "ocho", "otto", "oito", "acht", "osiem", "sekiz", "ثمانية", "八", "はち"}},
        {"Number9", {"nine", "neun", "neuf", "nueve", "nove", "nove", "negen", "dziewięć", "dokuz", "تسعة", "九", "きゅう"}},
        // The hints of empty shelves.
        {"NoFavouritesYet",
         {"Tap a heart on a picture to keep it here!", "Tippe auf ein Herz bei einem Bild, dann wartet es hier!",
          "Touche le cœur d'un dessin pour le garder ici !", "¡Toca el corazón de un dibujo para guardarlo aquí!",
          "Tocca il cuore di un disegno per tenerlo qui!", "Toque no coração de um desenho para guardá-lo aqui!",
          "Tik op het hartje bij een tekening om hem hier te bewaren!", "Dotknij serduszka przy obrazku, a zostanie tutaj!",
          "Bir resmin kalbine dokun, burada kalsın!", "المس القلب على رسمة لتبقى هنا!", "点一下图画上的爱心，它就会留在这里！",
          "えの ハートを タップすると、ここに のこるよ！"}},
        {"NothingNewThisWeek",
         {"Nothing new this week. Here are the newest pictures!", "Diese Woche gibt es nichts Neues. Hier sind die neuesten Bilder!",
          "Rien de nouveau cette semaine. Voici les derniers dessins !", "Nada nuevo esta semana. ¡Aquí tienes los dibujos más nuevos!",
          "Niente di nuovo questa settimana. Ecco i disegni più nuovi!", "Nada de novo esta semana. Aqui estão os desenhos mais novos!",
          "Deze week niets nieuws. Hier zijn de nieuwste tekeningen!", "W tym tygodniu nic nowego. Oto najnowsze obrazki!",
          "Bu hafta yeni bir şey yok. İşte en yeni resimler!", "لا جديد هذا الأسبوع. هذه أحدث الرسومات!",
          "这周没有新的图画。这些是最新的！", "こんしゅうは あたらしい えが ないよ。いちばん あたらしい えは これだよ！"}},
        {"NoPicturesFound",
         {"No pictures for that word. Try another one!", "Zu diesem Wort gibt es keine Bilder. Versuch ein anderes!",
          "Pas de dessin pour ce mot. Essaie un autre !", "No hay dibujos con esa palabra. ¡Prueba otra!",
          "Nessun disegno per questa parola. Provane un'altra!", "Nenhum desenho com essa palavra. Tente outra!",
          "Geen tekeningen bij dat woord. Probeer een ander!", "Nie ma obrazków dla tego słowa. Spróbuj innego!",
          "Bu kelimeyle resim yok. Başka bir tane dene!", "لا توجد رسومات لهذه الكلمة. جرّب كلمة أخرى!",
          "没有这个词的图画。换一个试试吧！", "その ことばの えは ないよ。ほかの ことばを ためしてね！"}},
        {"NoPicturesYet",
         {"Colour a picture and it will wait for you here!", "Mal ein Bild aus, dann wartet es hier auf dich!",
          "Colorie un dessin et il t'attendra ici !", "¡Colorea un dibujo y te esperará aquí!",
          "Colora un disegno e ti aspetterà qui!", "Pinte um desenho e ele vai esperar por você aqui!",
          "Kleur een tekening en hij wacht hier op je!", "Pokoloruj obrazek, a będzie tu na ciebie czekał!",
          "Bir resim boya, seni burada beklesin!", "لوّن رسمة وستنتظرك هنا!", "给一幅画涂上颜色，它会在这里等你！",
          "えに いろを ぬると、ここで まってるよ！"}},
    };
    // Returned by reference, without a copy. Callers may keep the reference or the const char*
    // texts for the whole run, since the vector is static and the texts are string literals.
    return table;
}

}  // namespace wobblo::content
