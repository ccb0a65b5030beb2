// placeholder so the ui library has a source until the main window lands
