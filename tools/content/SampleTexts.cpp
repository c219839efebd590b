#include "tools/content/SampleTexts.hpp"

#include <array>
#include <string>
#include <utility>

namespace wobblo::content {

namespace {

using Texts = std::array<const char*, 4>;

// English, German, French, Spanish. "XX" in HoldButton is replaced by the number of seconds.
const std::pair<const char*, Texts> kTexts[] = {
    {"OnDownloadData", {"Loading coloring pages...", "Malvorlagen werden geladen...", "Chargement des coloriages...",
                        "Cargando dibujos para colorear..."}},
    {"OnDownloadDataFailure", {"Download Failure, Try Again...", "Download fehlgeschlagen, bitte noch einmal...",
                               "Échec du téléchargement, réessaie...", "Error de descarga, inténtalo de nuevo..."}},
    {"OnDownloadInterrupt", {"Oops Download failed, please try again.", "Hoppla, der Download ist fehlgeschlagen. Bitte versuche es noch einmal.",
                             "Oups, le téléchargement a échoué. Réessaie.", "Vaya, la descarga ha fallado. Inténtalo de nuevo."}},
    {"OnClickResetButton", {"Would you like to clear the painting?", "Möchtest du das Bild löschen?",
                            "Veux-tu effacer le dessin ?", "¿Quieres borrar el dibujo?"}},
    {"HoldButton", {"Hold The button for XX Secs", "Halte den Knopf XX Sekunden lang gedrückt",
                    "Maintiens le bouton pendant XX secondes", "Mantén pulsado el botón XX segundos"}},
    {"OnDoULike", {"Do you like Wobblo?", "Gefällt dir Wobblo?", "Tu aimes Wobblo ?", "¿Te gusta Wobblo?"}},
    {"OnEraseContent", {"Would you like to erase all downloaded Videos , Stories and Pictures ?",
                        "Möchtest du alle geladenen Videos, Geschichten und Bilder löschen?",
                        "Veux-tu effacer toutes les vidéos, histoires et images téléchargées ?",
                        "¿Quieres borrar todos los vídeos, cuentos e imágenes descargados?"}},
    {"OnNotWorking", {"Is Wobblo not working the way it should?\nor Do you have any Questions?",
                      "Funktioniert Wobblo nicht so, wie es soll?\nOder hast du Fragen?",
                      "Wobblo ne fonctionne pas comme il faut ?\nOu as-tu des questions ?",
                      "¿Wobblo no funciona como debería?\n¿O tienes alguna pregunta?"}},
    {"OnFinishFeedback", {"Thanks for your feedback!", "Danke für deine Rückmeldung!", "Merci pour ton avis !",
                          "¡Gracias por tu opinión!"}},
    {"OnSaveToGallery", {" Save to Gallery ?", " In der Galerie speichern?", " Enregistrer dans la galerie ?",
                         " ¿Guardar en la galería?"}},
    {"OnSaveImage", {"Your masterpiece is saved!", "Dein Meisterwerk ist gespeichert!", "Ton chef-d'œuvre est enregistré !",
                     "¡Tu obra maestra está guardada!"}},
    {"OnSaveImageFailed", {"Please grant permission to save!", "Bitte erlaube das Speichern!",
                           "Merci d'autoriser l'enregistrement !", "¡Permite guardar, por favor!"}},
    {"OnSaveToGalleryFailed", {"Sorry, the picture could not be saved.", "Leider konnte das Bild nicht gespeichert werden.",
                               "Désolé, l'image n'a pas pu être enregistrée.", "Lo siento, no se pudo guardar la imagen."}},
    {"OnPictureNotSaved", {"Your picture could not be saved. Please call a grown-up to help!",
                           "Dein Bild konnte nicht gespeichert werden. Bitte hol einen Erwachsenen zu Hilfe!",
                           "Ton dessin n'a pas pu être enregistré. Appelle un adulte pour t'aider !",
                           "No se pudo guardar tu dibujo. ¡Llama a un adulto para que te ayude!"}},
    // "XX" in OnSaveFailed is replaced by the system's reason.
    {"OnSaveFailed", {"Saving failed: XX", "Speichern fehlgeschlagen: XX", "Échec de l'enregistrement : XX",
                      "Error al guardar: XX"}},
    {"OnSaveFailedNoSpace", {"Saving failed: no space left on device",
                             "Speichern fehlgeschlagen: kein Speicherplatz mehr auf dem Gerät",
                             "Échec de l'enregistrement : plus d'espace sur l'appareil",
                             "Error al guardar: no queda espacio en el dispositivo"}},
    {"OnSaveFailedReadOnly", {"Saving failed: the folder is read-only", "Speichern fehlgeschlagen: der Ordner ist schreibgeschützt",
                              "Échec de l'enregistrement : le dossier est en lecture seule",
                              "Error al guardar: la carpeta es de solo lectura"}},
    {"OnOops", {"Oops!, There seems to be an issue....", "Hoppla! Da ist etwas schiefgegangen....",
                "Oups ! Il semble y avoir un problème....", "¡Vaya! Parece que hay un problema...."}},
    {"OnOffline", {"You are offline.Check your internet connection to continue",
                   "Du bist offline. Prüfe deine Internetverbindung, um weiterzumachen.",
                   "Tu es hors ligne. Vérifie ta connexion Internet pour continuer.",
                   "Estás sin conexión. Comprueba tu conexión a internet para continuar."}},
    {"CheckConnection", {"Check Your Connection!", "Prüfe deine Verbindung!", "Vérifie ta connexion !", "¡Comprueba tu conexión!"}},
    {"Loading", {"Loading", "Lädt", "Chargement", "Cargando"}},
    {"New", {"New", "Neu", "Nouveau", "Nuevo"}},
    {"Free", {"Free", "Gratis", "Gratuit", "Gratis"}},
    {"Favorites", {"Favorites", "Favoriten", "Favoris", "Favoritos"}},
    {"Search", {"Search", "Suchen", "Rechercher", "Buscar"}},
    {"Settings", {"Settings", "Einstellungen", "Réglages", "Ajustes"}},
    {"Sound", {"Sound", "Geräusche", "Sons", "Sonido"}},
    {"Music", {"Music", "Musik", "Musique", "Música"}},
    {"Language", {"Language", "Sprache", "Langue", "Idioma"}},
    {"Yes", {"Yes", "Ja", "Oui", "Sí"}},
    {"No", {"No", "Nein", "Non", "No"}},
    {"OK", {"OK", "OK", "OK", "OK"}},
    {"ChooseLanguage", {"Language", "Sprache", "Langue", "Idioma"}},
    {"Animals", {"Animals", "Tiere", "Animaux", "Animales"}},
    {"Sea Friends", {"Sea Friends", "Meeresfreunde", "Amis de la mer", "Amigos del mar"}},
    {"Vehicles", {"Vehicles", "Fahrzeuge", "Véhicules", "Vehículos"}},
    {"Nature", {"Nature", "Natur", "Nature", "Naturaleza"}},
    {"Yummy Treats", {"Yummy Treats", "Leckereien", "Gourmandises", "Golosinas"}},
    {"Glow & Selfie", {"Glow & Selfie", "Leuchten & Selfie", "Néon & selfie", "Neón y selfie"}},
};

}  // namespace

nlohmann::ordered_json SampleTexts::LocalizationDocument() {
    nlohmann::ordered_json document;
    document["Languages"] = {"English", "Deutsch", "Français", "Español"};
    nlohmann::ordered_json bindings = nlohmann::ordered_json::object();
    for (const auto& [tag, texts] : kTexts) {
        bindings[tag] = nlohmann::ordered_json::array();
        for (const char* text : texts) bindings[tag].push_back(std::string(text));
    }
    document["LocalizationTextBindings"] = std::move(bindings);
    // The generator names the voice-over files, which it writes itself.
    document["LocalizationAudioBindings"] = nlohmann::ordered_json::object();
    return document;
}

}  // namespace wobblo::content
