/*
 * Fixes four 256-row name lists at compile time, reads a row's number back into a byte, and finds
 * species by typed text. The key item list is the item list with some rows overwritten; static
 * assertions then prove that each row carries its own position, so that a row's index, its leading
 * number and the stored byte agree. Species search compares folded text only: what is typed and
 * the texts a species goes by pass through the same folding first. The search functions keep no
 * results between calls, and build a species' keys anew each time.
 */
#include "ui/names/namelists.h"

#include "codecs/basedata.h"
#include "codecs/codecs.h"
#include "codecs/numbers.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace velmora::names {

// Species by id. 252 to 255 are not species.
constexpr NameList Species = {{
    "0-Nothing",      "1-Bulbasaur",   "2-Ivysaur",      "3-Venusaur",     "4-Charmander",
    "5-Charmeleon",   "6-Charizard",   "7-Squirtle",     "8-Wartorlte",    "9-Blastoise",
    "10-Caterpie",    "11-Metapod",    "12-Butterfree",  "13-Weedle",      "14-Kakuna",
    "15-Beedrill",    "16-Pidgey",     "17-Pidgeotto",   "18-Pidgeot",     "19-Rattata",
    "20-Raticate",    "21-Spearow",    "22-Fearow",      "23-Ekans",       "24-Arbok",
    "25-Pikachu",     "26-Raichu",     "27-Sandshrew",   "28-Sandslash",   "29-Nidoran",
    "30-Nidorina",    "31-Nidoqueen",  "32-Nidoran",     "33-Nidorino",    "34-Nidoking",
    "35-Clefairy",    "36-Clefable",   "37-Vulpix",      "38-Ninetales",   "39-Jigglypuff",
    "40-Wigglytuff",  "41-Zubat",      "42-Golbat",      "43-Odish",       "44-Gloom",
    "45-Vileplume",   "46-Paras",      "47-Parasect",    "48-Venonat",     "49-Venomoth",
    "50-Diglett",     "51-Dugtrio",    "52-Meowth",      "53-Persian",     "54-Psyduck",
    "55-Golduck",     "56-Mankey",     "57-Primape",     "58-Growlithe",   "59-Arcanine",
    "60-poliwag",     "61-Poliwhirl",  "62-Poliwrath",   "63-Abra",        "64-Kadabra",
    "65-Alakazam",    "66-Machop",     "67-Machoke",     "68-Machamp",     "69-Bellsprout",
    "70-Weepinbell",  "71-Victribell", "72-Tentacool",   "73-Tentacruel",  "74-Geodude",
    "75-Graveler",    "76-Golem",      "77-Ponyta",      "78-Rapidash",    "79-Slowpoke",
    "80-Slowbro",     "81-Magnemite",  "82-Magneton",    "83-Farfetch'd",  "84-Doduo",
    "85-Dodrio",      "86-Seel",       "87-Dewgong",     "88-Grimer",      "89-Muk",
    "90-Shellder",    "91-Cloyster",   "92-Gastly",      "93-Haunter",     "94-Gengar",
    "95-Onix",        "96-Drowzee",    "97-Hypno",       "98-Krabby",      "99-Kingler",
    "100-Voltorb",    "101-Electrode", "102-Exeggcute",  "103-Exeggcutor", "104-Cubone",
    "105-Marowak",    "106-Hitmonlee", "107-Hitmonchan", "108-Lickitung",  "109-Koffing",
    "110-Weezing",    "111-Rhyorn",    "112-Rhydon",     "113-Chansey",    "114-Tangela",
    "115-Kangaskhan", "116-Horsea",    "117-Seadra",     "118-Goldeen",    "119-Seaking",
    "120-Staryu",     "121-Starmie",   "122-Mr. Mime",   "123-Scyther",    "124-Jynx",
    "125-Electabuzz", "126-Magmar",    "127-Pinsir",     "128-Tauros",     "129-Magikarp",
    "130-Gyarados",   "131-Lapras",    "132-Ditto",      "133-Eeve",       "134-Vaporeon",
    "135-Jolteon",    "136-Flaeron",   "137-Porygon",    "138-Omanyte",    "139-Omastar",
    "140-Kabuto",     "141-Kabutops",  "142-Aerodactyl", "143-Snorlax",    "144-Articuno",
    "145-Zapdos",     "146-Moltres",   "147-Dratini",    "148-Dragonair",  "149-Dragonite",
    "150-Mewtwo",     "151-Mew",       "152-Chikorita",  "153-Bayleef",    "154-Meganium",
    "155-Cyndaquil",  "156-Quilava",   "157-Thyplosion", "158-Totodile",   "159-Cocronaw",
    "160-Feraligatr", "161-Sentret",   "162-Furret",     "163-HootHoot",   "164-Noctowl",
    "165-Ledyba",     "166-Ledian",    "167-Spinarak",   "168-Ariados",    "169-Crobat",
    "170-Chinchou",   "171-Lanturn",   "172-Pichu",      "173-Cleffa",     "174-IgglyBuff",
    "175-Togepi",     "176-Togetic",   "177-Natu",       "178-Xatu",       "179-Mareep",
    "180-Flaafy",     "181-Ampharos",  "182-Bellossom",  "183-Marill",     "184-Azumarill",
    "185-Sudowood",   "186-Politoed",  "187-Hoppip",     "188-Skiploom",   "189-Jumpluff",
    "190-Aipom",      "191-Sunkern",   "192-Sunflora",   "193-Yanma",      "194-Wooper",
    "195-Quagsire",   "196-Espeon",    "197-Umbreon",    "198-Murkrow",    "199-Slowking",
    "200-Misdreavus", "201-Unown",     "202-Wobuffet",   "203-Girafarig",  "204-Pineco",
    "205-Forretress", "206-Dunsparce", "207-Gligar",     "208-Steelix",    "209-Snubbull",
    "210-Granbull",   "211-Qwilfish",  "212-Scizor",     "213-Shuckle",    "214-Heracross",
    "215-Sneasel",    "216-Teddiursa", "217-Ursaring",   "218-Slugma",     "219-Magcargo",
    "220-Swinub",     "221-Piloswine", "222-Corsola",    "223-Remoraid",   "224-Octillery",
    "225-Delibird",   "226-Mantine",   "227-Skarmory",   "228-Houndour",   "229-Houndoom",
    "230-Kingdra",    "231-Phanpy",    "232-Donphan",    "233-Porygon2",   "234-Stantler",
    "235-Smeargle",   "236-Tyrouge",   "237-Hitmontop",  "238-Smoochum",   "239-Elekid",
    "240-Magby",      "241-Miltank",   "242-Blissey",    "243-Raikou",     "244-Entei",
    "245-Suicune",    "246-Larvitar",  "247-Pupitar",    "248-Tyranitar",  "249-Lugia",
    "250-Ho-oH",      "251-Celebi",    "252-??????",     "253-??????",     "254-??????",
    "255-??????",
}};

// Moves by id.
constexpr NameList Moves = {{
    "0-Nothing",        "1-Pound",          "2-Karate Chop",    "3-Doubleslap",
    "4-Comet Punch",    "5-Mega Punch",     "6-Pay Day",        "7-Fire Punch",
    "8-Ice Punch",      "9-Thunderpunch",   "10-Scratch",       "11-Vicegrip",
    "12-Guillotine",    "13-Razor Wind",    "14-Swords Dance",  "15-Cut",
    "16-Gust",          "17-Wing Attack",   "18-Whirlwind",     "19-Fly",
    "20-Bind",          "21-Slam",          "22-Vine Whip",     "23-Stomp",
    "24-Double Kick",   "25-Mega Kick",     "26-Jump Kick",     "27-Rolling Kick",
    "28-Sand-Attack",   "29-Head Butt",     "30-Horn Attack",   "31-Fury Attack",
    "32-Horn Drill",    "33-Tackle",        "34-Body Slam",     "35-Wrap",
    "36-Take Down",     "37-Thrash",        "38-Double Edge",   "39-Tail Whip",
    "40-Poison Sting",  "41-Twin Edle",     "42-Pin Missile",   "43-Leer",
    "44-Bite",          "45-Growl",         "46-Roar",          "47-Sing",
    "48-Supersonic",    "49-Sonicboom",     "50-Disable",       "51-Acid",
    "52-Ember",         "53-Flamethrower",  "54-Mist",          "55-Water Gun",
    "56-Hydro Pump",    "57-Surf",          "58-Ice Beam",      "59-Blizzard",
    "60-Psybeam",       "61-Bubblebeam",    "62-Aurora Beam",   "63-Hyper Beam",
    "64-Peck",          "65-Drill Peck",    "66-Submission",    "67-Low Kick",
    "68-Counter",       "69-Seismic Toss",  "70-Strength",      "71-Absorb",
    "72-Mega Drain",    "73-Leech Seed",    "74-Growth",        "75-Razor Leaf",
    "76-Solar Beam",    "77-Poisonpowder",  "78-Stun Spore",    "79-Sleep Powder",
    "80-Petal Dance",   "81-String Shot",   "82-Dragon Rage",   "83-Fire Spin",
    "84-Thundershock",  "85-Thunderbolt",   "86-Thunder Wave",  "87-Thunder",
    "88-Rock Throw",    "89-Earthquake",    "90-Fissure",       "91-Dig",
    "92-Toxic",         "93-Confusion",     "94-Psychic",       "95-Hypnosis",
    "96-Meditate",      "97-Agility",       "98-Quick Attack",  "99-Rage",
    "100-Teleport",     "101-Night Shade",  "102-Mimic",        "103-Screech",
    "104-Double Team",  "105-Recover",      "106-Harden",       "107-Minimize",
    "108-Smoke Screen", "109-Confuse Ray",  "110-Withdraw",     "111-Defense Curl",
    "112-Barrier",      "113-Light Screen", "114-Haze",         "115-Reflect",
    "116-Focus Energy", "117-Hide",         "118-Metronome",    "119-Mirror Move",
    "120-Selfdestruct", "121-Egg Bomb",     "122-Lick",         "123-Smog",
    "124-Sludge",       "125-Bone Club",    "126-Fire Blast",   "127-Waterfall",
    "128-Clamp",        "129-Swift",        "130-Skull Bash",   "131-Spike Cannon",
    "132-Constrict",    "133-Amnesia",      "134-Kinesis",      "135-Softboiled",
    "136-Hi Jump Kick", "137-Glare",        "138-Dream Eater",  "139-Poison Gas",
    "140-Barrage",      "141-Leech Life",   "142-Lovely Kiss",  "143-Sky Attack",
    "144-Transform",    "145-Bubble",       "146-Dizzy Punch",  "147-Spore",
    "148-Flash",        "149-Psywave",      "150-Splash",       "151-Acid Armor",
    "152-Crabhammer",   "153-Exposion",     "154-Fury Swipes",  "155-Bonemerang",
    "156-Rest",         "157-Rock Slide",   "158-Hyper Fang",   "159-Sharpen",
    "160-Conversion",   "161-Tri Attack",   "162-Super Fang",   "163-Slash",
    "164-Substitute",   "165-Struggle",     "166-Sketch",       "167-Triple Kick",
    "168-Thief",        "169-Spider Web",   "170-Mind Reader",  "171-Nightmare",
    "172-Flame Wheel",  "173-Snore",        "174-Curse",        "175-Flail",
    "176-Conversion2",  "177-Aeroblast",    "178-Cotton Spore", "179-Reversal",
    "180-Spite",        "181-Powder Snow",  "182-Protect",      "183-Mach Punch",
    "184-Scary Face",   "185-Faint Attack", "186-Sweet Kiss",   "187-Belly Drum",
    "188-Sludge Bomb",  "189-Mud-Slap",     "190-Octazooka",    "191-Spikes",
    "192-Zap Cannon",   "193-Foresight",    "194-Destiny Bond", "195-Perish Song",
    "196-Icy Wind",     "197-Detect",       "198-Bone Rush",    "199-Lock-On",
    "200-Outrage",      "201-Sandstorm",    "202-Giga Drain",   "203-Endure",
    "204-Charm",        "205-Rollout",      "206-False Swipe",  "207-Swagger",
    "208-Milk Drink",   "209-Spark",        "210-Fury Cutter",  "211-Steel Wing",
    "212-Mean Look",    "213-Attract",      "214-Sleep Talk",   "215-Heal Bell",
    "216-Return",       "217-Present",      "218-Frustration",  "219-Safeguard",
    "220-Pain Split",   "221-Sacred Fire",  "222-Magnitude",    "223-Dynamicpunch",
    "224-Megahorn",     "225-Dragonbreath", "226-Baton Pass",   "227-Encore",
    "228-Pursuit",      "229-Rapid Spin",   "230-Sweet Scent",  "231-Iron Tail",
    "232-Metal Claw",   "233-Vital Throw",  "234-Morning Sun",  "235-Synthesis",
    "236-Moonlight",    "237-Hidden Power", "238-Cross Chop",   "239-Twister",
    "240-Rain Dance",   "241-Sunny Day",    "242-Crunch",       "243-Mirror Coat",
    "244-Psych Up",     "245-Extremespeed", "246-Ancientpower", "247-Shadow Ball",
    "248-???????",      "249-Future Sight", "250-Rock Smash",   "251-Whirlpool",
    "252-Beat Up",      "253-???????",      "254-???????",      "255-Nothing",
}};

// Items by id. "N/A" marks ids that hold no item.
constexpr NameList Items = {{
    "0-Nothing",
    "1-Master Ball",
    "2-Ultra Bal",
    "3-Bright Powder",
    "4-Great Ball",
    "5-Poke Ball",
    "6-N/A",
    "7-Bicycle",
    "8-Moon Stone",
    "9-Antidote",
    "10-Burn heal",
    "11-Ice heal",
    "12-Awakening",
    "13-Paralyze heal",
    "14-Full Restore",
    "15-Max Potion",
    "16-Hyper Potion",
    "17-Super Potion",
    "18-Potion",
    "19-Escape Rope",
    "20-Repel",
    "21-Max Ether",
    "22-Fire Stone",
    "23-Thunder Stone",
    "24-Water Stone",
    "25-N/A",
    "26-HP Up",
    "27-Protein",
    "28-Iron",
    "29-Carbos",
    "30-Lucky Punch",
    "31-Calcium",
    "32-Rare Candy",
    "33-X Accuracy",
    "34-Leaf Stone",
    "35-Metal Powder",
    "36-Nugget",
    "37-PokeDoll",
    "38-Full Heal",
    "39-Revive",
    "40-Max Revive",
    "41-Guard Spec.",
    "42-Super Repel",
    "43-Max Repel",
    "44-Dire Hit",
    "45-N/A",
    "46-Fresh Water",
    "47-Soda Pop",
    "48-Lemonade",
    "49-X-Attack",
    "50-N/A",
    "51-X-Defend",
    "52-X-Speed",
    "53-X-Special",
    "54-Coin Case",
    "55-Item Finder",
    "56-N/A",
    "57-Exp. Share",
    "58-Old Rod",
    "59-Good Rod",
    "60-Silver Leaf",
    "61-Super Rod",
    "62-PP UP",
    "63-Ether",
    "64-Max Ether",
    "65-Elixer",
    "66-Red Scale",
    "67-Secret Potion",
    "68-S.S.Aqua Ticket",
    "69-Mystery Egg",
    "70-N/A",
    "71-Silver Wing",
    "72-MooMoo Milk",
    "73-Quick Claw",
    "74-Poison Cure Berry",
    "75-Gold Leaf",
    "76-Soft Sand",
    "77-Sharp Beak",
    "78-Paralyze Cure Berry",
    "79-Burnt Berry",
    "80-Ice Berry",
    "81-Poison Barb",
    "82-King's Rock",
    "83-Bitter Berry",
    "84-Mint Berry",
    "85-Red Apricorn",
    "86-Tiny Mushroom",
    "87-Big Mushroom",
    "88-Silver Powder",
    "89-Blue Apricorn",
    "90-N/A",
    "91-Amulet Coin",
    "92-Yellow Apricorn",
    "93-Green Apricorn",
    "94-Cleanse Tag",
    "95-Mystic Water",
    "96-Twisted Spoon",
    "97-White Apricorn",
    "98-Black Belt",
    "99-Black Apricorn",
    "100-N/A",
    "101-Pink Apricorn",
    "102-Black Glasses",
    "103-Slowpoke Tail",
    "104-Pink Bow",
    "105-Stick",
    "106-Smoke Ball",
    "107-Never-Melt Ice",
    "108-Magnet",
    "109-Miracle Berry",
    "110-Pearl",
    "111-Big Pearl",
    "112-EverStone",
    "113-Spell Tag",
    "114-Rage Candy Bar",
    "115-N/A",
    "116-N/A",
    "117-Miracle seed",
    "118-Thick Club",
    "119-Focus Band",
    "120-N/A",
    "121-Energy Powder",
    "122-Energy Root",
    "123-Heal Powder",
    "124-Revival Herb",
    "125-Hard Stone",
    "126-Lucky Egg",
    "127-Card Key",
    "128-Machine Part",
    "129-N/A",
    "130-Lost Item",
    "131-Star Dust",
    "132-Star Piece",
    "133-Basement key",
    "134-Pass",
    "135-N/A",
    "136-N/A",
    "137-N/A",
    "138-Charcoal",
    "139-Berry Juice",
    "140-Scope Lens",
    "141-N/A",
    "142-N/A",
    "143-Metal Coat",
    "144-Dragon Fang",
    "145-N/A",
    "146-LeftOvers",
    "147-N/A",
    "148-N/A",
    "149-N/A",
    "150-Mystery Berry",
    "151-Dragon scale",
    "152-Berserk Gene",
    "153-N/A",
    "154-N/A",
    "155-N/A",
    "156-Sacred Ash",
    "157-Heavy Ball",
    "158-Flower Mail",
    "159-Level Ball",
    "160-Lure Ball",
    "161-Fast Ball",
    "162-N/A",
    "163-Light Ball",
    "164-Friend Ball",
    "165-Moon Ball",
    "166-Love Ball",
    "167-Normal Box",
    "168-Gorgeous Box",
    "169-Sun Stone",
    "170-Polkadot Bow",
    "171-N/A",
    "172-Up-Grade",
    "173-Berry",
    "174-Gold Berry",
    "175-Squirt Bottle",
    "176-N/A",
    "177-Park Ball",
    "178-Rainbow Wing",
    "179-N/A",
    "180-Brick Piece",
    "181-Surf Mail",
    "182-Lite Blue Mail",
    "183-Portrait Mail",
    "184-Lovely Mail",
    "185-Eon Mail",
    "186-Morph Mail",
    "187-Blue Sky Mail",
    "188-Music Mail",
    "189-Mirage Mail",
    "190-N/A",
    "191-TM 1-Dynamic Punch",
    "192-TM 2-Headbutt",
    "193-TM 3-Curse",
    "194-TM 4-Rollout",
    "195-TM 4-Rollout",
    "196-TM 5-Roar",
    "197-TM 6-Toxic",
    "198-TM 7-Zap Cannon",
    "199-TM 8-Rock Smash",
    "200-TM 9-Psych Up",
    "201-TM 10-Hidden Power",
    "202-TM 11-Sunny Day",
    "203-TM 12-Sweet Scent",
    "204-TM 13-Snore",
    "205-TM 14-Blizzard",
    "206-TM 15-Hyper Beam",
    "207-TM 16-Icy Wind",
    "208-TM 17-Protect",
    "209-TM 18-Rain Dance",
    "210-TM 19-Giga Drain",
    "211-TM 20-Endure",
    "212-TM 21-Frustration",
    "213-TM 22-Solar Beam",
    "214-TM 23-Iron Tail",
    "215-TM 24-Dragon Breath",
    "216-TM 25-Thunder",
    "217-TM 26-Earthquake",
    "218-TM 27-Return",
    "219-TM 28-Dig",
    "220-TM 28-Dig",
    "221-TM 29-Psychic",
    "222-TM 30-Shadow Ball",
    "223-TM 31-Mud-Slap",
    "224-TM 32-Double Team",
    "225-TM 33-Ice Punch",
    "226-TM 34-Swagger",
    "227-TM 35-Sleep Talk",
    "228-TM 36-Sludge Bomb",
    "229-TM 37-Sand Storm",
    "230-TM 38-Fire Blast",
    "231-TM 39-Swift",
    "232-TM 40-Defense Curl",
    "233-TM 41-Thunder Punch",
    "234-TM 42-Dream Eater",
    "235-TM 43-Detect",
    "236-TM 44-Rest",
    "237-TM 45-Attract",
    "238-TM 46-Thief",
    "239-TM 47-Steel Wing",
    "240-TM 48-Fire Punch",
    "241-TM 49-Fury Cutter",
    "242-TM 50-Nightmare",
    "243-HM 1-Cut",
    "244-HM 2-Fly",
    "245-HM 3-Surf",
    "246-HM 4-Strength",
    "247-HM 5-Flash",
    "248-HM 6-Whirlpool",
    "249-HM 7-Waterfall",
    "250-???????",
    "251-???????",
    "252-???????",
    "253-???????",
    "254-???????",
    "255-Nothing",
}};

namespace {

// The rows in which the key item list differs from the item list.
constexpr std::array<std::pair<std::size_t, std::string_view>, 22> KeyItemRows = {{
    {2, "2-Ultra Ball"},           {7, "7-Bicycle(K)"},          {54, "54-Coin Case(K)"},
    {55, "55-Item Finder(K)"},     {58, "58-Old Rod(K)"},        {59, "59-Good Rod(K)"},
    {61, "61-Super Rod(K)"},       {66, "66-Red Scale(K)"},      {68, "68-S.S.Aqua Ticket(K)"},
    {69, "69-Mystery Egg(K)"},     {71, "71-Silver Wing(K)"},    {127, "127-Card Key(K)"},
    {128, "128-Machine Part(K)"},  {133, "133-Basement key(K)"}, {134, "134-Pass(K)"},
    {175, "175-Squirt Bottle(K)"}, {178, "178-Rainbow Wing(K)"}, {250, "250-??????"},
    {251, "251-??????"},           {252, "252-??????"},          {253, "253-??????"},
    {254, "254-??????"},
}};

// Copies the item list and overwrites the rows named in KeyItemRows; the rest stay as they are.
// More changes than the "(K)" marks: row 2 becomes "2-Ultra Ball", and rows 250 to 254 get a
// shorter run of question marks. The views point at string literals, so the copy owns no text and
// nothing needs freeing.
constexpr NameList WithKeyItemRows(const NameList& items) {
    NameList rows = items;
    for (const auto& [position, text] : KeyItemRows) {
        // The replacement is the whole row, number included, so a position and the number in its
        // text must be changed together. As this runs in a constant expression for KeyItems, a
        // position of 256 or more stops the build instead of writing past the array.
        rows[position] = text;
    }
    return rows;
}

// True when every row starts with its own position in decimal and a hyphen.
constexpr bool RowsNumbered(const NameList& list) {
    // Goes over all 256 positions, so a row left out or swapped shows up. Leaving out one
    // initializer moves the later rows down by one and leaves the last row an empty view, and both
    // make the check fail.
    for (std::size_t position = 0; position < list.size(); ++position) {
        // One digit below 10, two below 100, otherwise three, which is enough because positions
        // end at 255. This fixes where the hyphen must be: index 1 for position 7, index 2 for 42,
        // index 3 for 194. A leading zero therefore fails: in "07-" at position 7, index 1 holds a
        // digit.
        std::size_t digits = position < 10 ? 1 : position < 100 ? 2 : 3;
        std::string_view row = list[position];
        // The length is tested first so that row[digits] is read only where it exists. A row of
        // just the number and the hyphen passes, as the name itself is not checked.
        if (row.size() <= digits || row[digits] != '-') {
            return false;
        }
        std::size_t number = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            // Only digits may reach the sum below, since another character could make up the right
            // number by chance: "0:-" at position 10 would add up to 10, because ':' comes right
            // after '9'.
            if (row[i] < '0' || row[i] > '9') {
                return false;
            }
            // Builds the number from the left: "194-TM 4-Rollout" gives 1, then 19, then 194. The
            // 4 in the name is not reached.
            number = number * 10 + static_cast<std::size_t>(row[i] - '0');
        }
        if (number != position) {
            return false;
        }
    }
    return true;
}

} // namespace

// The header's extern declaration gives this constant external linkage; a constexpr at namespace
// scope without one would be visible in this source file only. Items has to be defined before this
// line, because its rows are read during compilation.
constexpr NameList KeyItems = WithKeyItemRows(Items);

// ByteOfRow takes the byte from a row's text while PickedByte takes it from the row's index. The
// two agree only as long as each row reads its own position, so a list edited out of step stops
// the build here.
static_assert(RowsNumbered(Species));
static_assert(RowsNumbered(Moves));
static_assert(RowsNumbered(Items));
// Needs its own check although Items has passed, because the overwritten rows bring their own
// numbers: an entry that put "55-Item Finder(K)" at position 54 would fail here.
static_assert(RowsNumbered(KeyItems));

// Reads the number out of the text instead of looking the row up, so it serves all four lists
// alike and does not check the name. "7-Bicycle(K)" is cut to "7-B" and "194-TM 4-Rollout" to
// "194", which keeps digits later in a name out of the result. Text shorter than three characters
// is taken whole, as substr clips the length.
std::uint8_t ByteOfRow(std::string_view rowText) {
    // Three characters hold any byte; the hyphen or the name ends shorter numbers.
    const double number = ReadNumber(rowText.substr(0, 3));
    // The number is a double, so it is rounded before it is narrowed to a byte; the numbers of
    // list rows are whole and come through unchanged. The text must give a value from 0 to 255,
    // which the assertions above ensure for list rows.
    return static_cast<std::uint8_t>(RoundHalfEven(number));
}

namespace {

constexpr QChar Female(0x2640);
constexpr QChar Male(0x2642);

// Text as it is compared when finding a species: lower case, with only its
// letters, digits and the signs ♀ and ♂.
QString Folded(const QString& text) {
    QString folded;
    for (const QChar c : text.toLower()) {
        // Unicode classes ♀ and ♂ as symbols, not letters, so they need their own test. Without it
        // "NIDORAN♀" would fold to "nidoran", the list name that species 29 and 32 share. Spaces,
        // dots, hyphens and apostrophes drop out: "Mr. Mime" becomes "mrmime" and "133-Eeve"
        // becomes "133eeve".
        if (c.isLetterOrNumber() || c == Female || c == Male) {
            folded += c;
        }
    }
    // Text with no letter, digit or sign, such as "-", folds to an empty string. Callers that
    // search with the result must rule that out first, because every string contains the empty
    // one.
    return folded;
}

QString RowOf(std::uint8_t species) {
    // Any byte is a valid index into the 256 rows: 0 gives "0-Nothing" and 252 to 255 give rows of
    // question marks.
    const std::string_view row = Species[species];
    return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
}

// The list's name of a species: its row after "<id>-".
QString ListNameOf(std::uint8_t species) {
    const QString row = RowOf(species);
    // Cuts at the first hyphen only, so a hyphen in the name stays: "250-Ho-oH" gives "Ho-oH". The
    // assertions above ensure that each row has that first hyphen.
    return row.mid(row.indexOf(u'-') + 1);
}

// The texts a species is found by, folded: its row, its list's name and its
// game's name, that one also with ♀ and ♂ written as f, female, m and male.
std::vector<QString> Keys(std::uint8_t species) {
    const QString game = Folded(GameSpelling(species));
    // The list's name is a key of its own although the row contains it, because SpeciesNamed also
    // looks for a key equal to the typed text: "pikachu" equals the name but not "25pikachu". The
    // game's name may repeat the list's name or be empty; neither changes an answer, as repeats
    // only match again and both searches reject empty text.
    std::vector<QString> keys = {Folded(RowOf(species)), Folded(ListNameOf(species)), game};
    // Adds the typed-out forms of the signs. Species 29, "NIDORAN♀" in the game, ends up with
    // "29nidoran", "nidoran", "nidoran♀", "nidoranf" and "nidoranfemale", so "nidoran f", folded
    // to "nidoranf", equals one of its keys.
    for (const auto& [sign, words] :
         {std::pair{Female, std::array{QStringLiteral("f"), QStringLiteral("female")}},
          std::pair{Male, std::array{QStringLiteral("m"), QStringLiteral("male")}}}) {
        if (game.contains(sign)) {
            for (const QString& word : words) {
                // replace changes the string it is called on, so each word starts from a fresh
                // copy; in game itself the sign would be gone after the first word.
                keys.push_back(QString(game).replace(sign, word));
            }
        }
    }
    return keys;
}

// Both bounds are inclusive, and starting at 1 keeps "0-Nothing" out of the searches. They are int
// so that they compare directly with a typed number, which may be negative or above 255.
constexpr int FirstSpecies = 1;
constexpr int LastSpecies = static_cast<int>(rules::SpeciesCount);

} // namespace

// The name comes from the rules data and not from the Species list, so the list's odd spellings
// have no effect on it: the list has "Eeve" where this gives "EEVEE".
QString GameSpelling(std::uint8_t species) {
    const std::u32string name = DecodeGameText(rules::SpeciesNameBytes(species));
    return QString::fromStdU32String(name);
}

QString RowWithSpelling(std::uint8_t species) {
    const QString spelling = GameSpelling(species);
    // Folding both sides makes differences in case, spaces and punctuation not count: "PIKACHU"
    // and "Pikachu" both fold to "pikachu", so the row stands alone. "nidoran♀" differs from
    // "nidoran" by the sign, so species 29 gets its spelling added. An empty spelling also returns
    // the row alone, which avoids a bare "()".
    if (spelling.isEmpty() || Folded(spelling) == Folded(ListNameOf(species))) {
        return RowOf(species);
    }
    // The two-argument form of arg fills both places in one pass, so a percent sign in the row
    // could not be taken for a place marker.
    return QStringLiteral("%1 (%2)").arg(RowOf(species), spelling);
}

bool FindsSpecies(const QString& typed, std::uint8_t species) {
    const QString folded = Folded(typed);
    // Empty folded text must be refused here, since the contains test below would otherwise accept
    // every species. Ids outside the species range are refused as well, so the placeholder rows
    // are never found.
    if (folded.isEmpty() || species < FirstSpecies || species > LastSpecies) {
        return false;
    }
    const std::vector<QString> keys = Keys(species);
    // A key matches when the typed text occurs anywhere in it, not just at its start: "chu" finds
    // 25 through "pikachu", and "25" finds 125 through "125electabuzz" as well as 25 itself.
    return std::any_of(keys.begin(), keys.end(),
                       [&folded](const QString& key) { return key.contains(folded); });
}

// Tries three readings of the text, from strict to loose: an id, a key matched in full, then part
// of a key. The first reading that gives a result decides. The result may hold several species, or
// none, so callers must look at its size before taking one as named.
std::vector<std::uint8_t> SpeciesNamed(const QString& typed) {
    bool isNumber = false;
    // toInt succeeds only when the whole text is a number, so "25" is read as an id while
    // "133-eeve" goes on to the text search.
    const int number = typed.trimmed().toInt(&isNumber);
    // An id in range returns at once. Without this, "25" would equal no key and would find 25,
    // 125, 225, 250 and 251 by their rows. A number out of range is searched as text instead: "0"
    // finds species such as 10, 20 and 100, whose rows contain that digit.
    if (isNumber && number >= FirstSpecies && number <= LastSpecies) {
        return {static_cast<std::uint8_t>(number)};
    }
    const QString folded = Folded(typed);
    // Needed before the comparison for equal keys below, which would otherwise match empty text to
    // a species whose game spelling is empty.
    if (folded.isEmpty()) {
        return {};
    }
    std::vector<std::uint8_t> whole;
    std::vector<std::uint8_t> found;
    // Goes through the ids in rising order, so both result lists are sorted by id and hold each
    // species at most once.
    for (int s = FirstSpecies; s <= LastSpecies; ++s) {
        const auto species = static_cast<std::uint8_t>(s);
        const std::vector<QString> keys = Keys(species);
        if (std::find(keys.begin(), keys.end(), folded) != keys.end()) {
            whole.push_back(species);
        }
        // Text equal to a key is also contained in it, so each species in whole is in found too,
        // and returning one of the two lists loses no match.
        if (FindsSpecies(typed, species)) {
            found.push_back(species);
        }
    }
    // Full matches push out partial ones: "mew" is part of "mewtwo" but equals only a key of 151,
    // so the result is 151 alone. "nidoran" equals the list's name of both 29 and 32 and returns
    // the two. "pika" equals no key, so the partial match, 25, is returned.
    return whole.empty() ? found : whole;
}

} // namespace velmora::names
