// Defines a single global integer set to zero; there is no logic here.
int vorm_test_support_placeholder = 0;
