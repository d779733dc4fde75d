// Tests of the sales screens.
