/*
 * Holds the colouring book as two fixed tables, one of pages and one of the category tree that
 * groups them. Categories refer to pages by id text alone, and FindPage turns such an id back into
 * its page row. The drawing functions are only stored here as pointers, so reading the tables
 * draws nothing. Each table is built on the first call that asks for it and then shared by all
 * callers.
 */
#include "tools/content/SampleBook.hpp"

#include "tools/content/PageArt.hpp"

namespace wobblo::content {

const std::vector<SamplePage>& SampleBook::Pages() {
    // Values are matched to the fields of SamplePage by position, so a new field in the struct
    // must keep this order. The cat row reads: free, 40 days old, 1024 by 768, drawn by DrawCat,
    // at least 27 areas.
    static const std::vector<SamplePage> pages = {
        {"cat", "Kitty Cat", "cat,kitten,pet,animal,yarn,Katze,chat,gato", true, 40, PageKind::Coloring, 1024, 768, DrawCat, 27},
        {"owl", "Night Owl", "owl,bird,night,moon,animal,Eule,hibou,buho", false, 65, PageKind::Coloring, 1024, 768, DrawOwl, 40},
        {"turtle", "Happy Turtle", "turtle,animal,shell,Schildkroete,tortue,tortuga", false, 2.5, PageKind::Coloring, 1024, 768, DrawTurtle, 29},
        {"fish", "Stripy Fish", "fish,sea,ocean,bubbles,animal,Fisch,poisson,pez", true, 90, PageKind::Coloring, 1024, 768, DrawFish, 20},
        {"whale", "Whale Splash", "whale,sea,ocean,waves,animal,Wal,baleine,ballena", false, 4, PageKind::Coloring, 1024, 768, DrawWhale, 25},
        {"car", "Little Car", "car,vehicle,road,drive,Auto,voiture,coche", true, 120, PageKind::Coloring, 1024, 768, DrawCar, 24},
        {"rocket", "Space Rocket", "rocket,space,stars,planet,vehicle,Rakete,fusee,cohete", false, 1, PageKind::Coloring, 1024, 768, DrawRocket, 29},
        {"sailboat", "Sailboat", "boat,sea,ship,waves,vehicle,Boot,bateau,barco", false, 30, PageKind::Coloring, 1024, 768, DrawSailboat, 21},
        {"flower", "Smiling Flower", "flower,garden,ladybird,plant,Blume,fleur,flor", true, 55, PageKind::Coloring, 1024, 768, DrawFlower, 32},
        {"sunny-day", "Sunny Day", "sun,rainbow,clouds,sky,weather,Sonne,soleil,sol", false, 75, PageKind::Coloring, 1024, 768, DrawSunnyDay, 33},
        {"apple-tree", "Apple Tree", "tree,apple,bird,garden,Baum,arbre,arbol", false, 5.5, PageKind::Coloring, 1024, 768, DrawAppleTree, 25},
        {"butterfly", "Butterfly", "butterfly,insect,garden,flower,Schmetterling,papillon,mariposa", true, 3, PageKind::Coloring, 1024, 768, DrawButterfly, 28},
        {"house", "Cosy House", "house,home,garden,flower,Haus,maison,casa", false, 100, PageKind::Coloring, 1024, 768, DrawHouse, 39},
        {"ice-cream", "Ice Cream", "icecream,dessert,sweet,food,Eis,glace,helado", true, 20, PageKind::Coloring, 1024, 768, DrawIceCream, 27},
        {"cupcake", "Cupcake", "cupcake,cake,sweet,food,Kuchen,gateau,pastel", false, 6, PageKind::Coloring, 1024, 768, DrawCupcake, 16},
        {"night-sky", "Glowing Night Sky", "neon,glow,night,stars,moon,Nacht,nuit,noche", true, 1.5, PageKind::Neon, 1024, 576, DrawNightSky, 17},
        {"lion-mask", "Lion Selfie", "selfie,lion,mask,animal,Loewe,lion,leon", true, 45, PageKind::Selfie, 1024, 576, DrawLionMask, 23},
    };
    return pages;
}

const std::vector<SampleCategory>& SampleBook::Categories() {
    // The fourth value holds the subcategories and the fifth the category's own pages. Fish and
    // whale stand only under "sea-friends", not again under "animals". The compiler does not check
    // these ids, so renaming a page means changing it here too, covers included.
    static const std::vector<SampleCategory> categories = {
        {"animals", "Animals", "cat", {{"sea-friends", "Sea Friends", "fish", {}, {"fish", "whale"}}}, {"cat", "owl", "turtle"}},
        {"vehicles", "Vehicles", "rocket", {}, {"car", "rocket", "sailboat"}},
        {"nature", "Nature", "flower", {}, {"flower", "sunny-day", "apple-tree", "butterfly", "house"}},
        {"treats", "Yummy Treats", "ice-cream", {}, {"ice-cream", "cupcake"}},
        {"glow-and-selfie", "Glow & Selfie", "night-sky", {}, {"night-sky", "lion-mask"}},
    };
    return categories;
}

const SamplePage* SampleBook::FindPage(std::string_view id) {
    for (const SamplePage& page : Pages()) {
        // The pointer leads into the static table, so it stays valid after the return and the
        // caller must not delete it.
        if (page.Id == id) return &page;
    }
    // An unknown id gives null, so callers must test the result before using it.
    return nullptr;
}

}  // namespace wobblo::content
