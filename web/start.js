// The page starts its first instance of the program.
PCPage.run(createPC);
