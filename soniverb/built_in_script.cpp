// The built-in record store of this edition: the menu entries, the five
// information pages, the start record of the demonstration, the notice text
// and the demonstration's exercise data (a song).
#include <initializer_list>

#include "console/cp437.h"
#include "soniverb/run_state.h"

namespace soniverb {

namespace {

// Unlike the information and notice tables, this one has no closing record. A reader has to stop
// by count, or at information_start, which is the position just after the last entry.
const char* const kMenuEntries[] = {
    "0.  FIN",
    "1.  Information",
    "2.  Démonstration",
};

// Five pages, each ended by "%", the last by "*". Lines are written at the
// margin of 12 columns; "=" is a blank line, "[" then a number sets the text
// colour, a lone number colours the next line only.
const char* const kInformation[] = {
    // Page 1: the method, and what the teacher prepares.
    "=",
    "                                        ValSon, janv. 95",
    "=",
    "    Le programme SONIVERB met en oeuvre l'ECHOTRACE, ",
    "une méthode pour guider, soutenir ou évaluer l'écoute ",
    "à partir de la transcription de n'importe quel ",
    "document parlé : chanson, dialogue, conférence, récit ",
    "ou émission enregistrée. Elle convient à toute langue ",
    "que l'ordinateur et son clavier savent écrire. ",
    "=",
    "    Le professeur n'a qu'une chose à préparer : la ",
    "transcription exacte du document, mot pour mot, telle ",
    "qu'on l'entend. Il la tape avec son traitement de ",
    "texte habituel et l'enregistre comme un simple ",
    "fichier de texte, sans aucune mise en forme. Il peut y ",
    "ajouter de courtes remarques que l'élève verra au bon ",
    "moment de l'écoute. ",
    "=",
    "=",
    "%",
    // Page 2: how the learner works.
    "=",
    "    L'élève écoute l'enregistrement sur un magnétophone ",
    "ordinaire, à son propre rythme : il arrête la bande, ",
    "revient en arrière, réécoute autant qu'il le veut. ",
    "Il tape au clavier ce qu'il entend, mot après mot. ",
    "=",
    "    Chaque mot juste reste affiché en couleur. Un mot ",
    "faux ne peut pas être dépassé : l'élève le corrige, ou ",
    "bien il demande à le voir et le programme l'écrit ",
    "lui-même. Les espaces et la ponctuation ne se tapent ",
    "jamais : le programme les place tout seul. ",
    "=",
    "    Avec l'option test, l'élève ne peut plus demander ",
    "la réponse : le mot n'apparaît qu'après plusieurs ",
    "essais manqués. Le professeur choisit le nombre ",
    "d'essais permis. ",
    "=",
    "=",
    "=",
    "%",
    // Page 3: the aids, the cursor, the score, the coded particularities.
    "=",
    "    Des aides discrètes accompagnent l'élève : un son ",
    "bref signale une lettre de trop, la couleur distingue ",
    "les mots trouvés des mots donnés, un motif remplace ",
    "les lettres fausses et garde les lettres justes. ",
    "=",
    "    Le curseur se déplace avec les flèches pour revenir ",
    "sur une lettre. Le score, affiché à tout moment, donne ",
    "le pourcentage de mots identifiés. ",
    "=",
    "    Le professeur peut coder à l'avance des ",
    "particularités : lettres muettes, remarques, ",
    "explications ou paraphrases qui s'affichent au passage. ",
    "=",
    "%",
    // Page 4: other uses; exchanging transcribed files.
    "=",
    "    D'autres usages sont possibles : écouter les ",
    "paroles d'une chanson, réciter un texte appris par ",
    "coeur, se dicter à soi-même un texte connu, travailler ",
    "l'aisance verbale à partir d'une parole spontanée ",
    "enregistrée, ou accompagner le passage de l'oral à ",
    "l'écrit chez l'élève débutant. ",
    "=",
    "    Chaque professeur peut ainsi constituer peu à peu ",
    "sa propre collection de documents transcrits. ",
    "[",
    "14",
    "=",
    "    Les fichiers transcrits peuvent s'échanger entre ",
    "collègues : envoyez-nous les vôtres, nous les ferons ",
    "circuler parmi les utilisateurs de SONIVERB, ",
    "gratuitement, avec le nom de leur auteur. ",
    "=",
    "%",
    // Page 5: the program file, how to start it, the other programs, the
    // publisher.
    "[",
    "7",
    "=",
    "=",
    "SONIVERB.EXE  pour compatible PC  -  prix : 450 F ",
    "=",
    "Lancement sous DOS :  taper  SONIVERB  puis valider.",
    "=",
    "Depuis un gestionnaire de fenêtres : créer une icône ",
    "dont la ligne de commande est  SONIVERB , suivie si ",
    "besoin du nom du fichier de travail et des paramètres. ",
    "=",
    "    Sur la ligne de commande, on peut nommer le fichier ",
    "de travail (la transcription à utiliser) et divers ",
    "paramètres : entraînement ou test, nombre d'essais. ",
    "=",
    "    Le guide d'utilisation se lit avec le programme ",
    "SONIDOCS.EXE. La démonstration ESSASONI.EXE présente ",
    "la méthode sur une chanson connue, sans magnétophone ",
    "ni cassette. ",
    "=",
    "=",
    "11",
    "ValSon  -  12, rue des Cassettes  -  99000 VAL-DE-BRUNE ",
    "11",
    "Tél. (99) 12 34 56 78     Fax (99) 12 34 56 79 ",
    "*",
};

// The numbers are kept as texts, like every other record, and no marker closes the group. Its six
// records put notice_start exactly six after start_record, so a record added here moves the later
// groups along.
const char* const kStartRecord[] = {"PROGRAM", "1", "1", "0", "0", "0"};

// One screen, written from column 5.
const char* const kNotice[] = {
    "ValSon, atelier d'applications pédagogiques",
    "12, rue des Cassettes",
    "99000 VAL-DE-BRUNE",
    "Tél. (99) 12 34 56 78          Fax (99) 12 34 56 79",
    "=",
    "SONIVERB applique l'ECHOTRACE à toute transcription enregistrée",
    "comme un simple fichier de texte. Pendant l'écoute, les mots justes",
    "restent affichés à l'écran ; un mot faux est remplacé par un motif,",
    "à moins que l'élève ne valide pour obtenir la réponse (option",
    "entraînement). Le professeur n'a qu'à taper la transcription modèle,",
    "en y ajoutant s'il le souhaite de courts commentaires ou des",
    "variantes.",
    "=",
    "On choisit l'entraînement ou le test, ainsi que le nombre d'essais",
    "permis pour chaque mot. A la fin d'un test, un fichier garde le",
    "résultat : la durée de la séance et le pourcentage de mots",
    "identifiés. Le même document peut servir d'abord à l'apprentissage,",
    "puis à l'évaluation ; les résultats de toute une classe se",
    "comparent ainsi d'une séance à l'autre, sans autre préparation",
    "que la transcription.",
    "=",
    "SONIVERB.EXE   pour compatible PC   prix : 450 F",
    "=",
    "Règlement à la commande, par chèque à l'ordre de ValSon.",
    "*",
};

// The demonstration: the introduction up to "XX", the model lines up to
// "FIN". "µ" encloses a remark, "╧" clears the remark row.
const char* const kExercise[] = {
    "Cette séquence  de démonstration étant",
    "diffusée sans  cassette,  imaginez que",
    "quelqu'un  chante  AU CLAIR DE LA LUNE",
    "et tapez les paroles...",
    "XX",
    "Au clair de la lune,",
    "Mon ami Pierrot,",
    "Prête-moi ta plume,",
    "Pour écrire un mot.",
    "Ma chandelle  est morte,",
    "µma bougie est éteinteµJe n'ai plus  de feu.",
    "Ouvre-moi ta porte,",
    "╧Pour l'amour de Dieu !",
    "FIN",
};

// Taking the table by reference to an array lets the compiler supply its length N, so tables with
// different end markers, or with none, go through the same code. A plain pointer would lose the
// length and couldn't be used in the loop below.
template <std::size_t N>
void append(ScriptRecords& store, const char* const (&table)[N]) {
    // The source texts are converted here, once, so whoever reads the store gets code page 437
    // bytes. Plain ASCII markers such as "*", "%", "XX" and "FIN" come through unchanged and can
    // still be compared as written.
    for (const char* text : table) store.records.push_back(con::cp437(text));
}

}  // namespace

// Lays all the tables end to end in one list and notes where each begins. Every start is taken
// from the list's size just before its table is appended, so the two lines of a pair must stay
// together and in that order; lengthening a table then needs no change to any position.
ScriptRecords built_in_records() {
    ScriptRecords store;
    store.menu_entries = store.records.size();
    append(store, kMenuEntries);
    // The three menu entries take indexes 0 to 2, so the information begins at 3.
    store.information_start = store.records.size();
    append(store, kInformation);
    store.start_record = store.records.size();
    append(store, kStartRecord);
    store.notice_start = store.records.size();
    append(store, kNotice);
    // The exercise comes last and is found by this index alone, which built_in_song uses as its
    // starting point.
    store.exercise_start = store.records.size();
    append(store, kExercise);
    return store;
}

// Builds the song from the two parts of the exercise group: the lines before "XX" become the
// introduction, those before "FIN" the model. The script is only read, and its lines are copied
// into the song. The remark codes "µ" and "╧" are left in the model lines as they stand.
Exercise built_in_song(const ScriptRecords& script) {
    Exercise song;
    song.title = con::cp437("Au clair de la lune");
    song.built_in = true;
    // Read where the data stands, leaving the script's read position alone.
    std::size_t at = script.exercise_start;
    // The position is captured by reference, so each call carries on where the last one stopped.
    // That is why the introduction has to be read before the model.
    const auto read_up_to = [&](const char* end, std::vector<std::string>& lines, int most) {
        // The end of the list also stops the reading, so a missing end marker gives the lines
        // found so far instead of running past the records.
        while (at < script.records.size()) {
            // The position moves on before the marker is tested, so the marker is used up and the
            // next call begins on the record after it.
            const std::string& record = script.records[at++];
            // The whole record must equal the marker; a line that merely contains it is kept as
            // text.
            if (record == end) break;
            // Lines beyond the limit are dropped but still read. Stopping at the limit instead
            // would leave the position inside the introduction, and its remaining lines would be
            // taken for model lines.
            if (static_cast<int>(lines.size()) < most) lines.push_back(record);
        }
    };
    // With the present table and room enough for it, this gives four lines and leaves the position
    // on "Au clair de la lune,".
    read_up_to("XX", song.intro_lines, ExerciseSession::kMaxIntroLines);
    // The eight model lines follow, up to "FIN", again as far as the limit allows.
    read_up_to("FIN", song.model_lines, ExerciseSession::kMaxModelLines);
    return song;
}

}  // namespace soniverb
