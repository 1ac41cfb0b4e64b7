import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import java.util.Random;

// Sorts numbers and records several ways and checks the results agree.
public class Sorter {
    static void quicksort(int[] a, int lo, int hi) {
        if (lo >= hi) return;
        int p = a[(lo + hi) >>> 1], i = lo, j = hi;
        while (i <= j) {
            while (a[i] < p) i++;
            while (a[j] > p) j--;
            if (i <= j) { int t = a[i]; a[i] = a[j]; a[j] = t; i++; j--; }
        }
        quicksort(a, lo, j);
        quicksort(a, i, hi);
    }

    static void insertionSort(long[] a) {
        for (int i = 1; i < a.length; i++) {
            long v = a[i];
            int j = i - 1;
            while (j >= 0 && a[j] > v) { a[j + 1] = a[j]; j--; }
            a[j + 1] = v;
        }
    }

    static class Person implements Comparable<Person> {
        final String name;
        final int age;
        Person(String name, int age) { this.name = name; this.age = age; }
        public int compareTo(Person o) { return name.compareTo(o.name); }
        public String toString() { return name + "(" + age + ")"; }
    }

    public static void main(String[] args) {
        Random random = new Random(42);
        int[] numbers = new int[40];
        for (int i = 0; i < numbers.length; i++) numbers[i] = random.nextInt(1000) - 500;
        int[] copy = Arrays.copyOf(numbers, numbers.length);
        quicksort(numbers, 0, numbers.length - 1);
        Arrays.sort(copy);
        System.out.println(Arrays.toString(numbers));
        System.out.println("same: " + Arrays.equals(numbers, copy));
        System.out.println("index of " + numbers[7] + ": " + Arrays.binarySearch(numbers, numbers[7]));
        System.out.println("missing 1001: " + Arrays.binarySearch(numbers, 1001));

        long[] longs = new long[12];
        for (int i = 0; i < longs.length; i++) longs[i] = random.nextLong() % 100000L;
        insertionSort(longs);
        System.out.println(Arrays.toString(longs));

        double[] reals = { 3.5, -0.0, 0.0, Double.NaN, -7.25, 1e-3, 2.0 / 3 };
        Arrays.sort(reals);
        System.out.println(Arrays.toString(reals));

        String[] words = "pear Apple fig banana cherry apple Date".split(" ");
        String[] natural = words.clone();
        Arrays.sort(natural);
        System.out.println(Arrays.toString(natural));
        Arrays.sort(words, new Comparator<String>() {
            public int compare(String a, String b) { return a.compareToIgnoreCase(b); }
        });
        System.out.println(String.join(",", words));

        List<Person> people = new ArrayList<Person>();
        String[] names = { "Mia", "Ada", "Tom", "Eve", "Bob", "Ann" };
        for (int i = 0; i < names.length; i++) people.add(new Person(names[i], 20 + (i * 7) % 11));
        Collections.sort(people);
        System.out.println(people);
        Collections.sort(people, new Comparator<Person>() {
            public int compare(Person a, Person b) { return a.age - b.age; }
        });
        System.out.println("by age (stable): " + people);
        Collections.reverse(people);
        System.out.println("reversed: " + people);
        System.out.println("oldest: " + Collections.max(people, new Comparator<Person>() {
            public int compare(Person a, Person b) { return Integer.compare(a.age, b.age); }
        }));
        char[] letters = "sorting".toCharArray();
        Arrays.sort(letters);
        System.out.println(new String(letters));
        int[] filled = new int[6];
        Arrays.fill(filled, 1, 4, 9);
        System.out.println(Arrays.toString(filled) + " " + Arrays.toString(Arrays.copyOfRange(filled, 2, 8)));
    }
}
